#pragma once
// A request body: the form (or query) fields of one request, as their names and
// text values in the order they are sent.

#include "src/Api/Request/FormFields.h"

namespace Quarn::Api::Post {

class IPostData {
public:
    virtual ~IPostData() = default;

    // The fields in the order they travel. Integers are decimal text, lists of
    // integers are joined by "," without spaces; texts are as they stand (the
    // request writer percent-encodes every name and value).
    virtual FormFields GetPostData() const = 0;
};

} // namespace Quarn::Api::Post
