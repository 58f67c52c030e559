/*
 * Cuts the text in one scan from left to right.
 */
#include "contour/alternate_labels.hpp"

namespace gw {

std::vector<std::string> split_alternate_labels(std::string_view text) {
    std::vector<std::string> items;
    if (!text.empty() && text[0] == '=') return items;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        // pos stands on a non-blank, so no item is empty. In "  very low   high  " the search from
        // 2 stops at 10 and gives "very low"; the scan then skips to "high" at 13.
        const std::size_t end = text.find("  ", pos);
        std::string_view item =
            text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        items.emplace_back(item);
        if (end == std::string_view::npos) break;
        pos = end;
    }
    return items;
}

} // namespace gw
