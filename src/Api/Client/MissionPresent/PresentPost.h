#pragma once
// The bodies of the present box: which page of which list to show, and which
// presents of a page to receive.

#include "src/Api/Client/Common/IPostData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Api::Post {

class IPresentListPost : public IPostData {
public:
    virtual std::int32_t Page() const = 0;
    // A PresentListPost::eListType value.
    virtual std::int32_t ListType() const = 0;
};

class IPresentReceivePost : public IPostData {
public:
    virtual std::int32_t Page() const = 0;
    // The ids in the order they were added, joined by ",".
    virtual std::string Ids() const = 0;
};

// Fields "Page", "ListType" (sent as the query of a GET). Immutable once built.
class PresentListPost final : public IPresentListPost {
public:
    enum class eListType : std::int32_t { NotReceived = 0, History = 1 };

    PresentListPost(std::int32_t page, eListType listType);

    std::int32_t Page() const override { return m_Page; }
    std::int32_t ListType() const override { return m_ListType; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_Page;
    std::int32_t m_ListType;
};

// Fields "Page", "Ids"; with no ids, "Ids" is sent empty.
class PresentReceivePost final : public IPresentReceivePost {
public:
    explicit PresentReceivePost(std::int32_t page);
    PresentReceivePost(std::int32_t page, std::int32_t id);

    void AddId(std::int32_t id) { m_Ids.push_back(id); }

    std::int32_t Page() const override { return m_Page; }
    std::string Ids() const override;
    FormFields GetPostData() const override;

private:
    std::int32_t m_Page;
    std::vector<std::int32_t> m_Ids;
};

} // namespace Quarn::Api::Post
