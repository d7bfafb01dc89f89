#include "src/Api/Response/JsonResponseBase.h"

#include "src/Api/Response/JsonResponseBaseJson.h"
#include "src/App/Time/ParseUtil.h"
#include "src/Data/Master/Base/RecordSimdJson.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Quarn::ApiBase::Response {

namespace {

// The envelope being read by the fast reader, which reads the body as the
// elements of a list: exactly one may come.
struct OneEnvelope {
    JsonResponseBase& answer;
    bool read = false;
};

bool ReadOneEnvelope(App::RecordSimdJson::Detail::Value& element, void* target,
                     App::RecordSimdJson::Detail::Context& context) {
    auto& envelope = *static_cast<OneEnvelope*>(target);
    if (envelope.read) {
        // More than one value: not an answer, which the record reader tells.
        context.fallback = true;
        return false;
    }
    envelope.read = true;
    return App::RecordSimdJson::Detail::ReadValue(element, envelope.answer, context);
}

// The body read by the fast reader, which reads what the record reader reads
// the same way; false when it did not read the body as one object (then
// nothing is said of it, and `answer` may hold part of it).
bool ReadEnvelopeFast(std::string_view body, JsonResponseBase& answer) {
    const std::size_t start = body.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || body[start] != '{') return false;
    OneEnvelope envelope{answer};
    App::RecordJson::ReadReport report;
    return App::RecordSimdJson::Detail::ReadArrayText(body, true, &envelope, &ReadOneEnvelope, 0, report) ==
               App::RecordSimdJson::Outcome::Read &&
           envelope.read;
}

// The common answer read without a JSON reader: one object of the envelope's
// plain members alone, each at most once: Message and ServerTime as texts of
// printable ASCII without escapes, Code and the three versions as integers of
// at most nine digits without a sign of zero, a fraction or an exponent.
// Whatever else the body holds (another member, a nested value, null, an
// escape, any other byte or number form, anything after the object) is left to
// the readers, which read every body: false then, and `answer` is untouched.
class ShortEnvelopeReader {
public:
    explicit ShortEnvelopeReader(std::string_view body) : m_At(body.data()), m_End(body.data() + body.size()) {}

    // Into an answer as it was made.
    bool Read(JsonResponseBase& answer) {
        SkipSpace();
        if (!Take('{')) return false;
        SkipSpace();
        if (!Take('}')) {
            do {
                SkipSpace();
                if (!Member()) return false;
                SkipSpace();
            } while (Take(','));
            if (!Take('}')) return false;
        }
        SkipSpace();
        if (m_At != m_End) return false;
        // An empty message is the one the answer already holds.
        if ((m_Seen & (1u << kMessage)) && !m_Message.empty()) answer.Message.assign(m_Message);
        if (m_Seen & (1u << kServerTime)) answer.ServerTime.emplace(m_ServerTime);
        if (m_Seen & (1u << kCode)) answer.Code = m_Numbers[kCode];
        if (m_Seen & (1u << kMasterVersionSum)) answer.MasterVersionSum = m_Numbers[kMasterVersionSum];
        if (m_Seen & (1u << kAssetBundleVersion)) answer.AssetBundleVersion = m_Numbers[kAssetBundleVersion];
        if (m_Seen & (1u << kAdvAssetBundleVersion)) answer.AdvAssetBundleVersion = m_Numbers[kAdvAssetBundleVersion];
        return true;
    }

private:
    enum Field : unsigned {
        kMessage,
        kServerTime,
        kCode,
        kMasterVersionSum,
        kAssetBundleVersion,
        kAdvAssetBundleVersion
    };

    static constexpr unsigned kFieldCount = 6;
    static constexpr unsigned kNoField = kFieldCount;

    // The member name the body holds here with its quotes, when it is one of
    // the envelope's: its first letter picks the one or two it may be, which
    // must then follow in full up to the closing quote. Any other name is
    // kNoField.
    unsigned FieldName() {
        if (!Take('"') || m_At == m_End) return kNoField;
        switch (*m_At) {
        case 'M':
            if (Quoted("Message")) return kMessage;
            return Quoted("MasterVersionSum") ? kMasterVersionSum : kNoField;
        case 'S':
            return Quoted("ServerTime") ? kServerTime : kNoField;
        case 'C':
            return Quoted("Code") ? kCode : kNoField;
        case 'A':
            if (Quoted("AssetBundleVersion")) return kAssetBundleVersion;
            return Quoted("AdvAssetBundleVersion") ? kAdvAssetBundleVersion : kNoField;
        default:
            return kNoField;
        }
    }

    // Takes `word` and the closing quote after it, when they come next.
    template <std::size_t N>
    bool Quoted(const char (&word)[N]) {
        constexpr std::size_t length = N - 1;
        if (static_cast<std::size_t>(m_End - m_At) <= length || std::memcmp(m_At, word, length) != 0 ||
            m_At[length] != '"') {
            return false;
        }
        m_At += length + 1;
        return true;
    }

    // Each byte's kind: a text's own byte (printable ASCII but the quote and
    // the backslash), JSON's white space, or neither.
    static constexpr std::uint8_t kTextByte = 1;
    static constexpr std::uint8_t kSpaceByte = 2;
    static constexpr std::array<std::uint8_t, 256> kKinds = [] {
        std::array<std::uint8_t, 256> kinds{};
        for (int c = 0x20; c <= 0x7e; ++c) {
            if (c != '"' && c != '\\') kinds[static_cast<std::size_t>(c)] = kTextByte;
        }
        for (const char c : {' ', '\t', '\n', '\r'}) kinds[static_cast<unsigned char>(c)] |= kSpaceByte;
        return kinds;
    }();

    static std::uint8_t KindOf(char c) { return kKinds[static_cast<unsigned char>(c)]; }

    bool Member() {
        const unsigned member = FieldName();
        if (member == kNoField || (m_Seen & (1u << member))) return false;
        m_Seen |= 1u << member;
        SkipSpace();
        if (!Take(':')) return false;
        SkipSpace();
        switch (member) {
        case kMessage:
            return Text(m_Message);
        case kServerTime:
            return Text(m_ServerTime);
        default:
            return Integer(m_Numbers[member]);
        }
    }

    bool Text(std::string_view& out) {
        if (!Take('"')) return false;
        const char* const start = m_At;
        while (m_At != m_End && (KindOf(*m_At) & kTextByte)) ++m_At;
        if (!Take('"')) return false;
        out = std::string_view(start, static_cast<std::size_t>(m_At - 1 - start));
        return true;
    }

    bool Integer(int& out) {
        const bool negative = Take('-');
        const char* const start = m_At;
        int value = 0;
        while (m_At != m_End && m_At - start < 9 && IsDigit(*m_At)) {
            value = value * 10 + (*m_At - '0');
            ++m_At;
        }
        // "0" alone; no leading zero, no "-0", no tenth digit.
        if (m_At == start || (m_At != m_End && IsDigit(*m_At)) || (*start == '0' && (m_At - start > 1 || negative))) {
            return false;
        }
        out = negative ? -value : value;
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (m_At != m_End && (KindOf(*m_At) & kSpaceByte)) ++m_At;
    }

    bool Take(char c) {
        if (m_At != m_End && *m_At == c) {
            ++m_At;
            return true;
        }
        return false;
    }

    const char* m_At;
    const char* m_End;
    unsigned m_Seen = 0;
    std::string_view m_Message;
    std::string_view m_ServerTime;
    int m_Numbers[kFieldCount] = {};
};

} // namespace

JsonResponseBase::JsonResponseBase() = default;
JsonResponseBase::JsonResponseBase(const JsonResponseBase&) = default;
JsonResponseBase& JsonResponseBase::operator=(const JsonResponseBase&) = default;
JsonResponseBase::~JsonResponseBase() = default;

std::shared_ptr<JsonResponseBase> JsonResponseBase::Parse(std::string_view iJson) {
    // Every answer passes here: the short reader reads the common one, the
    // fast reader most others, and whatever neither reads, the record reader
    // reads afresh, with its own verdict and message.
    auto answer = std::make_shared<JsonResponseBase>();
    if (ShortEnvelopeReader(iJson).Read(*answer)) return answer;
    if (ReadEnvelopeFast(iJson, *answer)) return answer;
    return SafeParse<JsonResponseBase>(iJson, std::make_shared<JsonResponseBase>());
}

std::shared_ptr<JsonResponseBase> JsonResponseBase::DontParse(std::string_view json) {
    auto answer = std::make_shared<JsonResponseBase>();
    answer->JsonData = std::string(json);
    return answer;
}

std::shared_ptr<JsonResponseBase> JsonResponseBase::ParseStrict(std::string_view json) {
    return ParseAnswer<JsonResponseBase>(json);
}

bool JsonResponseBase::IsChangedMaster(int iVersion) const {
    return MasterVersionSum != 0 && iVersion != 0 && MasterVersionSum != iVersion;
}

bool JsonResponseBase::IsChangedAssetBundle(int iVersion) const {
    return AssetBundleVersion != 0 && iVersion != 0 && AssetBundleVersion != iVersion;
}

Engine::DateTime JsonResponseBase::GetServerTime() const {
    if (!ServerTime) return Engine::DateTime::MinValue;
    return ParseUtil::SafeParse(*ServerTime, Engine::DateTime::MinValue);
}

} // namespace Quarn::ApiBase::Response
