// Rijndael with a 256-bit key and a 256-bit block in CBC with PKCS7, the client's
// cipher, beside OpenSSL's AES-256-CBC (128-bit block, its own AES code) on the same
// buffers. Both sides set the key up on every call, as the client does; the
// ratios to compare are ours / OpenSSL's bytes per second. Each benchmark's label
// names the path that ran: "VAES" (256-bit AES instructions, with AVX-512 byte
// permutes or, without AVX-512, AVX2 shuffles), "AES instructions" (128-bit) or
// "portable".

#include "engine/crypto/Rijndael.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using Engine::Crypto::Rijndael;
using Bytes = std::vector<std::uint8_t>;

Bytes Filled(std::size_t length, std::uint8_t seed) {
    Bytes bytes(length);
    std::uint32_t x = seed;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

const Bytes kKey = Filled(32, 1);
const Bytes kIv = Filled(32, 2);

const char* PathOf(const Rijndael& cipher, bool decrypt) {
    if (decrypt && cipher.UsesWideInstructions()) {
        return "VAES";
    }
    return cipher.UsesProcessorInstructions() ? "AES instructions" : "portable";
}

const char* FastestPath(bool decrypt) { return PathOf(Rijndael(kKey, 32), decrypt); }

void RijndaelEncrypt(benchmark::State& state) {
    const Bytes plain = Filled(static_cast<std::size_t>(state.range(0)), 3);
    for (auto _ : state) {
        Bytes cipher = Engine::Crypto::RijndaelCbcEncrypt(kKey, kIv, plain);
        benchmark::DoNotOptimize(cipher.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetLabel(FastestPath(false));
}

void RijndaelDecrypt(benchmark::State& state) {
    const Bytes cipher =
        Engine::Crypto::RijndaelCbcEncrypt(kKey, kIv, Filled(static_cast<std::size_t>(state.range(0)), 3));
    for (auto _ : state) {
        auto plain = Engine::Crypto::RijndaelCbcDecrypt(kKey, kIv, cipher);
        if (!plain) {
            state.SkipWithError("decryption failed");
            break;
        }
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetLabel(FastestPath(true));
}

// The CBC rounds alone, in place over whole blocks, on each path this processor
// has: state.range(1) is the Rijndael::Implementation.
void RijndaelDecryptCbcPath(benchmark::State& state) {
    const auto implementation = static_cast<Rijndael::Implementation>(state.range(1));
    const Rijndael cipher(kKey, 32, implementation);
    if (implementation == Rijndael::Implementation::Fastest && !cipher.UsesWideInstructions()) {
        state.SkipWithError("no VAES path on this processor");
        return;
    }
    if (implementation == Rijndael::Implementation::AesInstructions && !cipher.UsesProcessorInstructions()) {
        state.SkipWithError("no AES instructions on this processor");
        return;
    }
    Bytes data = Filled(static_cast<std::size_t>(state.range(0)), 3);
    for (auto _ : state) {
        Bytes chain = kIv;
        cipher.DecryptCbc(data, chain);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetLabel(PathOf(cipher, true));
}

// The table-driven rounds alone, in place over whole blocks: what a processor
// without AES instructions gets.
void RijndaelPortableEncrypt(benchmark::State& state) {
    const Rijndael cipher(kKey, 32, Rijndael::Implementation::Portable);
    Bytes data = Filled(static_cast<std::size_t>(state.range(0)), 3);
    for (auto _ : state) {
        Bytes chain = kIv;
        cipher.EncryptCbc(data, chain);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void RijndaelPortableDecrypt(benchmark::State& state) {
    const Rijndael cipher(kKey, 32, Rijndael::Implementation::Portable);
    Bytes data = Filled(static_cast<std::size_t>(state.range(0)), 3);
    for (auto _ : state) {
        Bytes chain = kIv;
        cipher.DecryptCbc(data, chain);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void OpenSslAes(benchmark::State& state, int encrypt) {
    const std::size_t length = static_cast<std::size_t>(state.range(0));
    Bytes input = Filled(length, 3);
    Bytes output(length + 16);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (encrypt == 0) {
        // Decrypt a real cipher text so the final padding check passes.
        int written = 0;
        int last = 0;
        EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey.data(), kIv.data(), 1);
        EVP_CipherUpdate(context, output.data(), &written, input.data(), static_cast<int>(length));
        EVP_CipherFinal_ex(context, output.data() + written, &last);
        input.assign(output.begin(), output.begin() + written + last);
    }
    for (auto _ : state) {
        int written = 0;
        int last = 0;
        if (EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, kKey.data(), kIv.data(), encrypt) != 1 ||
            EVP_CipherUpdate(context, output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
            EVP_CipherFinal_ex(context, output.data() + written, &last) != 1) {
            state.SkipWithError("OpenSSL failed");
            break;
        }
        benchmark::DoNotOptimize(output.data());
    }
    EVP_CIPHER_CTX_free(context);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void OpenSslAes256Encrypt(benchmark::State& state) { OpenSslAes(state, 1); }

void OpenSslAes256Decrypt(benchmark::State& state) { OpenSslAes(state, 0); }

} // namespace

BENCHMARK(RijndaelEncrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(OpenSslAes256Encrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(RijndaelDecrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(OpenSslAes256Decrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(RijndaelDecryptCbcPath)
    ->ArgsProduct({{4096, 1 << 20},
                   {static_cast<std::int64_t>(Rijndael::Implementation::Fastest),
                    static_cast<std::int64_t>(Rijndael::Implementation::AesInstructions)}});
BENCHMARK(RijndaelPortableEncrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(RijndaelPortableDecrypt)->Arg(4096)->Arg(1 << 20);
