#include "src/Data/Master/Base/IMasterTable.h"

#include <utility>

namespace App {

namespace {

// The whole text as one range, read by the table's own LoadLocalData.
class WholeTextLoad final : public IMasterTable::RangeLoad {
public:
    WholeTextLoad(IMasterTable& table, std::string text) : m_Table(table), m_Text(std::move(text)) {}

    std::size_t RangeCount() const noexcept override { return 1; }
    void ReadRange(std::size_t /*index*/) override {}
    bool Finish() override { return m_Table.LoadLocalData(std::string_view(m_Text)); }

private:
    IMasterTable& m_Table;
    std::string m_Text;
};

} // namespace

std::unique_ptr<IMasterTable::RangeLoad> IMasterTable::LoadLocalDataInRanges(std::string text,
                                                                             std::size_t /*rangeBytes*/) {
    return std::make_unique<WholeTextLoad>(*this, std::move(text));
}

} // namespace App
