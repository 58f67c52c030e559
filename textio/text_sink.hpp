#pragma once
// Where a reader or a computation sends the lines it has to show, so that it writes to no
// console itself: the program passes a sink that writes to its console (shown_on in
// cli/console.hpp), a test one that keeps the text.
//
//   LineReader reader(shown_on(console), file, options);

#include <functional>
#include <string_view>

namespace gw {

using TextSink = std::function<void(std::string_view text)>;

} // namespace gw
