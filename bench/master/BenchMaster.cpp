// Importing a 50,000-row master table from its JSON text, beside plain parses of
// the same text into a JSON document (simdjson's DOM, and nlohmann-json's), in
// one run. The typed import's budget is twice simdjson's plain DOM parse
// (BM_TypedImportOverDomParse measures the two in pairs). Also
// the table's text written back, and the merge of a 2,000-row table (quadratic
// by design).

#include "src/Data/Master/Base/AbstractMasterJson.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times ways of turning one generated JSON text into rows or a document, and the way back from
// rows to text. MakeRows builds deterministic rows, StageTable writes them out, and TableText
// keeps that text for the parsing and importing benchmarks, so these read identical bytes.
// StageRow::Fields ties JSON names to members, while GetPrimaryKey supplies the tuple that
// identifies a row. The writing and merging benchmarks skip the shared text and fill their own
// tables from MakeRows. Failed reads that report a status mark the run as an error and leave the
// loop, so a broken read can't pass for a fast one.
enum class VictoryCondition : int { Annihilation = 1, Survive = 2, Boss = 3 };

// The shape of a stage row: a tuple key, integers, texts, flags and an
// enumeration.
struct StageRow final : App::IHavePrimaryKey<App::TupleKey<int, int, int>> {
    using Key = App::TupleKey<int, int, int>;
    int Id = 0;
    int ChapterId = 0;
    int StageId = 0;
    int StageMode = 0;
    int MaxWave = 0;
    int WaveGroupId = 0;
    VictoryCondition Victory = VictoryCondition::Annihilation;
    int OverLineDistance = 0;
    int StageCost = 0;
    int FirstRewardGroupId = 0;
    int MainRewardSettingId = 0;
    int SubRewardSettingId = 0;
    std::string BattleBgName;
    std::string BattleBgmName;
    std::string BossBattleBgmName;
    int LimitTime = 0;
    int ChallengeLimit = 0;
    bool IsBoss = false;
    // Needs 64 bits: MakeRows starts it at 1,000,000,000,000, far past the 2,147,483,647 a 32-bit
    // int holds.
    std::int64_t Point = 0;

    // Returns a reference, so the key has to live in the row and not in a temporary; the lambda
    // builds it from the three id members.
    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(ChapterId, StageId, StageMode); });
    }

    // The JSON name is a string beside the member pointer, so the two may differ:
    // "VictoryCondition" in the text is the member Victory here.
    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Id", &StageRow::Id}, App::Field{"ChapterId", &StageRow::ChapterId},
            App::Field{"StageId", &StageRow::StageId}, App::Field{"StageMode", &StageRow::StageMode},
            App::Field{"MaxWave", &StageRow::MaxWave}, App::Field{"WaveGroupId", &StageRow::WaveGroupId},
            App::Field{"VictoryCondition", &StageRow::Victory},
            App::Field{"OverLineDistance", &StageRow::OverLineDistance}, App::Field{"StageCost", &StageRow::StageCost},
            App::Field{"FirstRewardGroupId", &StageRow::FirstRewardGroupId},
            App::Field{"MainRewardSettingId", &StageRow::MainRewardSettingId},
            App::Field{"SubRewardSettingId", &StageRow::SubRewardSettingId},
            App::Field{"BattleBgName", &StageRow::BattleBgName}, App::Field{"BattleBgmName", &StageRow::BattleBgmName},
            App::Field{"BossBattleBgmName", &StageRow::BossBattleBgmName},
            App::Field{"LimitTime", &StageRow::LimitTime}, App::Field{"ChallengeLimit", &StageRow::ChallengeLimit},
            App::Field{"IsBoss", &StageRow::IsBoss}, App::Field{"Point", &StageRow::Point});
    }

private:
    App::KeptKey<int, int, int> _uniqueKey;
};

// The base takes the table class itself as its first argument, then the row and key types; the
// import, load and write calls made below are inherited from it.
class StageTable final : public App::AbstractMaster<StageTable, StageRow, StageRow::Key> {
public:
    std::string GetTableName() const override { return "Stages"; }
};

StageTable::Rows MakeRows(int count) {
    StageTable::Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<StageRow>();
        row->Id = i + 1;
        // The three key parts split i so that no two rows share a key: 100 stages to a mode, 3
        // modes to a chapter. For i = 450 they give chapter 450 / 300 + 1 = 2, stage 50 + 1 = 51
        // and mode 4 % 3 + 1 = 2.
        row->ChapterId = i / 300 + 1;
        row->StageId = i % 100 + 1;
        row->StageMode = (i / 100) % 3 + 1;
        row->MaxWave = 3 + i % 4;
        row->WaveGroupId = 1000 + i;
        // Cycles through 1, 2 and 3, so the cast always lands on a named enumerator.
        row->Victory = static_cast<VictoryCondition>(i % 3 + 1);
        row->OverLineDistance = 1200;
        row->StageCost = 10 + i % 20;
        row->FirstRewardGroupId = 50'000 + i;
        row->MainRewardSettingId = 60'000 + i;
        row->SubRewardSettingId = 70'000 + i;
        row->BattleBgName = "bg_" + std::to_string(i % 40);
        row->BattleBgmName = "bgm_battle_" + std::to_string(i % 12);
        row->BossBattleBgmName = "bgm_boss_" + std::to_string(i % 5);
        row->LimitTime = 180;
        row->ChallengeLimit = i % 7 == 0 ? 3 : 0;
        row->IsBoss = i % 10 == 0;
        row->Point = 1'000'000'000'000LL + i;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The static is built on the first call and shared afterwards. Callers fetch it before their timed
// loop, which keeps generating and writing 50,000 rows out of the figures.
const std::string& TableText() {
    static const std::string text = [] {
        StageTable table;
        table.Import(MakeRows(50'000));
        return table.GetListJson();
    }();
    return text;
}

// The anchor of the typed import: simdjson's DOM parse of the text, with a
// parser that keeps its buffers between parses as a reader of many documents
// would.
void BM_SimdjsonDomParse(benchmark::State& state) {
    // simdjson may read a little past the end of its input, so the text is copied once into a
    // buffer with spare bytes; size() still counts the text alone.
    const simdjson::padded_string text(TableText());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // The element points into the parser's own buffers and is valid only until the next parse,
        // so it stays local to the iteration.
        simdjson::dom::element document;
        if (parser.parse(text).get(document) != simdjson::SUCCESS) {
            state.SkipWithError("the table text does not parse");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    // Reports 0 when simdjson runs its generic fallback code and 1 when it picked a
    // processor-specific one; DOM figures with different values here are not comparable.
    state.counters["implementation"] = simdjson::get_active_implementation()->name() == "fallback" ? 0 : 1;
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond);

void BM_PlainParse(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        // Throws on malformed text, so there is no error branch. The document is destroyed inside
        // the iteration, so freeing its tree is timed too.
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_TypedImport(benchmark::State& state) {
    const std::string& text = TableText();
    // Lives across iterations, so from the second one on the load meets a table that already holds
    // rows.
    StageTable table;
    for (auto _ : state) {
        if (!table.LoadLocalData(text)) {
            state.SkipWithError("the table text did not load");
            break;
        }
        benchmark::DoNotOptimize(table.GetList().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TypedImport)->Unit(benchmark::kMillisecond);

// The typed import beside its anchor in pairs: each iteration runs one DOM
// parse and one typed import back to back, so both see the same machine (a
// shared machine's load moves separate runs by half their time); the ratio is
// the median of the pairs' ratios.
void BM_TypedImportOverDomParse(benchmark::State& state) {
    const std::string& text = TableText();
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    StageTable table;
    std::vector<double> domMs;
    std::vector<double> typedMs;
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        simdjson::dom::element document;
        if (parser.parse(padded).get(document) != simdjson::SUCCESS) {
            state.SkipWithError("the table text does not parse");
            break;
        }
        benchmark::DoNotOptimize(document);
        // One reading both ends the DOM parse and starts the typed import, so nothing falls
        // between the two spans.
        const Clock::time_point parsed = Clock::now();
        if (!table.LoadLocalData(text)) {
            state.SkipWithError("the table text did not load");
            break;
        }
        benchmark::DoNotOptimize(table.GetList().size());
        const Clock::time_point imported = Clock::now();
        // Samples are added only after both halves succeed, which keeps the three vectors equally
        // long.
        domMs.push_back(std::chrono::duration<double, std::milli>(parsed - start).count());
        typedMs.push_back(std::chrono::duration<double, std::milli>(imported - parsed).count());
        ratios.push_back(typedMs.back() / domMs.back());
    }
    // Takes its values by copy, so sorting leaves the samples in pair order. An even count gives
    // the upper middle value: of 4 samples, index 2, the third smallest. No samples give 0.
    const auto median = [](std::vector<double> values) {
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["dom_ms"] = median(domMs);
    state.counters["typed_ms"] = median(typedMs);
    // Not the quotient of the two medians above. Pairs of (10, 15), (20, 50) and (30, 33) ms have
    // ratios 1.5, 2.5 and 1.1, median 1.5, whereas the medians 33 / 20 would give 1.65.
    state.counters["typed_over_dom"] = median(ratios);
}
BENCHMARK(BM_TypedImportOverDomParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The typed rows alone, as the stored-text reader makes them (no import).
void BM_TypedRows(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        // Rows and report start fresh in each iteration, so nothing carries over; releasing the
        // rows is part of the time.
        StageTable::Rows rows;
        App::RecordJson::ReadReport report;
        if (App::RecordSimdJson::ReadList(text, rows, report) != App::RecordSimdJson::Outcome::Read) {
            state.SkipWithError("the stored-text reader did not read the table text");
            break;
        }
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TypedRows)->Unit(benchmark::kMillisecond);

void BM_ListJson(benchmark::State& state) {
    StageTable table;
    table.Import(MakeRows(50'000));
    for (auto _ : state) {
        std::string text = table.GetListJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ListJson)->Unit(benchmark::kMillisecond);

void BM_MergeImport(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    StageTable table;
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled with the clock stopped, because the merge below changes the table and each
        // iteration must start from the same state.
        table.Import(MakeRows(count));
        // Made by the same generator and count, so each incoming key is already in the table,
        // though the row objects are separate.
        StageTable::Rows incoming = MakeRows(count);
        state.ResumeTiming();
        table.Import(std::move(incoming), /*force=*/false);
        benchmark::DoNotOptimize(table.GetList().size());
    }
}
// With quadratic cost, the 50,000 rows used elsewhere would be 25 times the rows and about 625
// times the work.
BENCHMARK(BM_MergeImport)->Arg(2'000)->Unit(benchmark::kMillisecond);

} // namespace
