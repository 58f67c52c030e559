/*
 * Turns a layout text into a flat list of items and walks that list to write values as text or to
 * read them from lines. compile_layout parses the text into a tree of nodes, expands the groups
 * and notes where a further pass over the items begins. On output one walker decides which value
 * meets which item and when a line ends, and callbacks produce the characters. On input a similar
 * loop moves a column through the current line and stores each field in its target. In both
 * directions a scale factor holds until the next P item, across passes too.
 */
#include "textio/layout.hpp"

#include <cstring>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "textio/field_format.hpp"
#include "textio/field_read.hpp"

namespace gw {

// ---- Compiling --------------------------------------------------------------------------

namespace {

// A cursor over the layout text. It holds views, so the caller's text must outlive it; `original`
// serves the messages of fail().
struct Parser {
    std::string_view text;
    std::size_t pos = 0;
    std::string_view original;

    [[noreturn]] void fail(const std::string& what) const {
        throw LayoutSyntaxError("layout " + std::string(original) + ": " + what);
    }
    void skip_blanks() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    bool at_end() {
        skip_blanks();
        return pos >= text.size();
    }
    // Gives the next character that is not a blank, in upper case, without taking it, so the
    // parsing code compares with capitals alone. '\0' stands for the end of the text.
    char peek() {
        skip_blanks();
        return pos < text.size()
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])))
                   : '\0';
    }
    // At the end of the text it returns '\0' and leaves `pos` where it is, so the cursor does not
    // run past the text.
    char next() {
        char c = peek();
        if (pos < text.size()) ++pos;
        return c;
    }
    bool peek_digit() {
        char c = peek();
        return c >= '0' && c <= '9';
    }
    // Blanks between digits are passed over, because peek_digit() skips them: "1 1" reads as 11.
    int number() {
        if (!peek_digit()) fail("a number is missing");
        long long value = 0;
        while (peek_digit()) {
            value = value * 10 + (next() - '0');
            // Checked after each digit, so `value` is at most 1000000 when the next digit comes
            // and the result fits an int. 1000000 itself passes, 1000001 does not.
            if (value > 1000000) fail("a number is too large");
        }
        return static_cast<int>(value);
    }
};

// One parsed entry: either a single item, or a group whose contents are in `children`. For a group
// `item` keeps its defaults and flatten() ignores it.
struct Node {
    LayoutItem item;
    bool is_group = false;
    int group_repeat = 1;
    std::vector<Node> children;
};

// Declared ahead because parse_item() and parse_list() call each other for nested groups.
void parse_list(Parser& p, std::vector<Node>& nodes, bool inside_group);

// Starts after the opening quote, which the caller has taken. Characters come straight from the
// text and not through next(), which would drop blanks and change the case.
std::string parse_literal(Parser& p, char quote) {
    std::string literal;
    while (true) {
        if (p.pos >= p.text.size()) p.fail("a text is not closed");
        char c = p.text[p.pos++];
        if (c == quote) {
            // Two quotes in a row stand for one: 'it''s' gives it's. A quote not followed by
            // another closes the text.
            if (p.pos < p.text.size() && p.text[p.pos] == quote) {
                literal.push_back(quote);
                ++p.pos;
                continue;
            }
            return literal;
        }
        literal.push_back(c);
    }
}

// Fills the node for a field whose repeat count and letter the caller has already taken. The
// letter must be in upper case, as next() returns it.
void parse_field(Parser& p, char letter, int repeat, Node& node) {
    LayoutItem& item = node.item;
    item.repeat = repeat;
    switch (letter) {
    case 'I':
        item.kind = ItemKind::Integer;
        item.width = p.number();
        // Iw means the same as Iw.1: at least one digit and no added zeros. is_plain_integer()
        // relies on this value.
        item.digits = 1;
        if (p.peek() == '.') {
            p.next();
            item.digits = p.number();
        }
        break;
    case 'F':
    case 'E':
    case 'D':
    case 'G':
        item.kind = letter == 'F'   ? ItemKind::Fixed
                    : letter == 'G' ? ItemKind::General
                                    : ItemKind::Exponent;
        item.width = p.number();
        // Without a '.' the digits stay at their default of 0, so F8 gives the same item as F8.0.
        if (p.peek() == '.') {
            p.next();
            item.digits = p.number();
        }
        if ((letter == 'E' || letter == 'G') && p.peek() == 'E') { // Ew.dEe: exponent digits
            p.next();
            p.number();
        }
        break;
    case 'A':
        item.kind = ItemKind::Text;
        // Width 0 marks an A without a width: output then writes the whole value, and input takes
        // as many characters as the target's declared length.
        item.width = p.peek_digit() ? p.number() : 0;
        break;
    default:
        p.fail(std::string("the item ") + letter + " is not supported");
    }
    // Catches a width given as 0, such as F0.2; a width left out has already failed in number().
    if (item.width == 0 && item.kind != ItemKind::Text) p.fail("a field has no width");
}

// Appends exactly one node. Items that take no prefix are handled first; then come an optional
// sign, an optional count and the letter that decides what the count means: a scale factor for P,
// a length for H, a repeat for the others.
void parse_item(Parser& p, std::vector<Node>& nodes) {
    Node node;
    char c = p.peek();
    if (c == '\'' || c == '"') {
        p.next();
        node.item.kind = ItemKind::Literal;
        node.item.literal = parse_literal(p, c);
        nodes.push_back(std::move(node));
        return;
    }
    if (c == '/') {
        p.next();
        node.item.kind = ItemKind::NewLine;
        nodes.push_back(std::move(node));
        return;
    }
    if (c == ':') {
        p.next();
        node.item.kind = ItemKind::Colon;
        nodes.push_back(std::move(node));
        return;
    }
    if (c == '(') {
        p.next();
        node.is_group = true;
        // The parenthesis is already taken, so parse_list() reads up to and including the matching
        // one. The group keeps its default repeat of 1.
        parse_list(p, node.children, true);
        nodes.push_back(std::move(node));
        return;
    }
    bool negative = false;
    if (c == '-' || c == '+') {
        p.next();
        negative = c == '-';
        if (!p.peek_digit()) p.fail("a sign must be followed by a scale factor");
    }
    int count = 1;
    bool has_count = false;
    if (p.peek_digit()) {
        count = p.number();
        has_count = true;
    }
    // At the end of the text this gives '\0', which the switch below turns into a syntax error, as
    // for a layout that stops after a count.
    c = p.next();
    if (c == 'P') {
        if (!has_count) p.fail("P needs a scale factor");
        node.item.kind = ItemKind::Scale;
        // For P the number is the factor itself and not a repeat: -2P sets the scale to -2, and 0P
        // sets it back to 0.
        node.item.scale = negative ? -count : count;
        nodes.push_back(std::move(node));
        return;
    }
    if (negative) p.fail("a sign must be followed by a scale factor");
    if (has_count && count == 0 && c != 'X')
        p.fail("a repeat count must be positive"); // 0X skips none
    switch (c) {
    case 'X':
        node.item.kind = ItemKind::Skip;
        // The count goes into `repeat`, so 5X is one item and not five, which also keeps it cheap
        // against MAX_LAYOUT_ITEMS.
        node.item.width = 1;
        node.item.repeat = count;
        break;
    case '/':
        node.item.kind = ItemKind::NewLine;
        node.item.repeat = count;
        break;
    case '(':
        node.is_group = true;
        node.group_repeat = count;
        parse_list(p, node.children, true);
        break;
    case 'H': {
        if (!has_count) p.fail("H needs a length");
        node.item.kind = ItemKind::Literal;
        // The counted characters start right after the H and are taken as they are, blanks, commas
        // and quotes included: 2HAB gives AB. `count` is at most 1000000, so the sum stays small.
        if (p.pos + static_cast<std::size_t>(count) > p.text.size()) p.fail("a text is cut short");
        node.item.literal = std::string(p.text.substr(p.pos, static_cast<std::size_t>(count)));
        p.pos += static_cast<std::size_t>(count);
        break;
    }
    case '\0':
        p.fail("the layout ends too early");
    default:
        parse_field(p, c, count, node);
    }
    nodes.push_back(std::move(node));
}

// Reads items until the closing parenthesis, which it takes, or until the end of the text when not
// inside a group. Either ending in the wrong place is a syntax error.
void parse_list(Parser& p, std::vector<Node>& nodes, bool inside_group) {
    while (true) {
        if (p.at_end()) {
            if (inside_group) p.fail("a parenthesis is not closed");
            return;
        }
        char c = p.peek();
        if (c == ')') {
            if (!inside_group) p.fail("a parenthesis has no opening");
            p.next();
            return;
        }
        // Commas are simply passed over, so they are optional between items: 1PE12.4 and
        // 15(1X,I4):/ parse without them.
        if (c == ',') {
            p.next();
            continue;
        }
        parse_item(p, nodes);
        // A scale factor may be followed directly by its field.
        if (!nodes.empty() && nodes.back().item.kind == ItemKind::Scale && !nodes.back().is_group)
            continue;
    }
}

// Appends the items of the nodes to `items` in order, calling itself for groups. Throws once the
// list would go beyond MAX_LAYOUT_ITEMS.
void flatten(const std::vector<Node>& nodes, std::vector<LayoutItem>& items) {
    for (const Node& node : nodes) {
        if (!node.is_group) {
            items.push_back(node.item);
        } else if (node.group_repeat > 0) {
            // A group is expanded once and its repeats copied, so that nested groups cost their
            // size, not the product of their counts (a group without items costs nothing).
            std::vector<LayoutItem> once;
            flatten(node.children, once);
            // The room left in `items`; the min keeps the unsigned subtraction from wrapping.
            const std::size_t room = MAX_LAYOUT_ITEMS - std::min(items.size(), MAX_LAYOUT_ITEMS);
            // Dividing the room avoids a product that could overflow, and refuses the group before
            // anything is copied. For 1000(1000(I1)) the inner group gives 1000 items; the outer
            // one may hold 100000 / 1000 = 100 items per repeat, so it is refused.
            if (once.size() > room / static_cast<std::size_t>(node.group_repeat))
                throw LayoutSyntaxError("layout too large once its groups are expanded");
            for (int r = 0; r < node.group_repeat; ++r)
                items.insert(items.end(), once.begin(), once.end());
        }
        if (items.size() > MAX_LAYOUT_ITEMS)
            throw LayoutSyntaxError("layout too large once its groups are expanded");
    }
}

bool is_field(ItemKind kind) {
    return kind == ItemKind::Integer || kind == ItemKind::Fixed || kind == ItemKind::Exponent ||
           kind == ItemKind::General || kind == ItemKind::Text;
}

} // namespace

// Parses the text, expands it node by node and sets the reversion index and `has_fields`, which
// the walks for output and input both rely on.
Layout compile_layout(std::string_view text) {
    Layout layout;
    layout.text = std::string(text);
    Parser p{text, 0, text};
    std::vector<Node> nodes;
    p.skip_blanks();
    // The outer parentheses are taken here and do not make a group node. Otherwise they would
    // themselves count as the last outermost group.
    if (p.peek() == '(') {
        p.next();
        parse_list(p, nodes, true); // what follows the closing parenthesis is not read
    } else {
        parse_list(p, nodes, false);
    }
    // Starts one past the last node, an index the loop below does not reach, so the reversion
    // index stays 0 without a group. Only top-level nodes are looked at; a nested group does not
    // count.
    std::size_t last_group = nodes.size();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].is_group) last_group = i;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Must come before the expansion, while the size is still the position of the group's
        // first item. In (I2,2(1X,I1)) it is 1, so a further pass starts at the first 1X and runs
        // through both repeats.
        if (i == last_group) layout.reversion_index = layout.items.size();
        flatten(std::vector<Node>(nodes.begin() + static_cast<long>(i),
                                  nodes.begin() + static_cast<long>(i) + 1),
                layout.items);
    }
    for (const LayoutItem& item : layout.items)
        if (is_field(item.kind)) layout.has_fields = true;
    return layout;
}

// ---- Output -----------------------------------------------------------------------------

namespace {

// Used by output and input when a whole pass from the reversion index took no value, as further
// passes would go on without end.
[[noreturn]] void no_field_to_repeat(const Layout& layout) {
    throw LayoutSyntaxError("layout " + layout.text +
                            ": values remain but the part it repeats holds no field");
}

[[noreturn]] void mismatch(const Layout& layout) {
    throw std::logic_error("a value does not match its field in layout " + layout.text);
}

// Writes one value of any kind under any field kind, converting between integer and real where the
// two differ. Text under a number field, or a number under A, is a logic error.
void write_value(std::string& out, const LayoutItem& item, const FieldValue& v, int scale,
                 const Layout& layout) {
    using K = FieldValue::Kind;
    switch (item.kind) {
    case ItemKind::Integer: {
        std::int64_t n = v.integer;
        if (v.kind == K::Text) mismatch(layout);
        if (v.kind != K::Integer) {
            // The cast below is undefined for values outside the 64-bit range, so infinities, NaN
            // and magnitudes above 9.2e18, just under 2^63, fill the field with asterisks instead.
            if (!std::isfinite(v.real) || std::fabs(v.real) > 9.2e18) {
                out.append(static_cast<std::size_t>(item.width), '*');
                return;
            }
            // The cast drops the fraction: 3.9 is written as 3 and -3.9 as -3.
            n = static_cast<std::int64_t>(v.real);
        }
        append_integer_field(out, n, item.width, item.digits);
        return;
    }
    case ItemKind::Fixed:
    case ItemKind::Exponent:
    case ItemKind::General: {
        if (v.kind == K::Text) mismatch(layout);
        const double x = v.kind == K::Integer ? static_cast<double>(v.integer) : v.real;
        if (item.kind == ItemKind::Fixed)
            append_fixed_field(out, x, item.width, item.digits, scale);
        else if (item.kind == ItemKind::Exponent)
            append_exponent_field(out, x, item.width, item.digits, scale);
        else
            append_general_field(out, x, item.width, item.digits, scale);
        return;
    }
    case ItemKind::Text:
        if (v.kind != K::Text) mismatch(layout);
        if (item.width == 0)
            out.append(v.text);
        else
            append_text_field(out, v.text, item.width);
        return;
    default:
        return;
    }
}

// Walks the items of the layout for `count` values, with reversion: `field(item, i)` for the
// field that takes value i, `other(item)` for every item that is not a field or a colon, and
// `end_line()` for the newline that ends each pass over the items and that a colon or the
// last value writes.
template <typename Field, typename Other, typename EndLine>
void walk_output(const Layout& layout, std::size_t count, Field&& field, Other&& other,
                 EndLine&& end_line) {
    const std::vector<LayoutItem>& items = layout.items;
    const std::size_t size = items.size();
    std::size_t next = 0;
    std::size_t pos = 0;
    // `next` never exceeds `count`, so this cannot equal it and the first pass is never taken for
    // a repeated one.
    std::size_t next_at_reversion = count + 1; // no reversion yet
    while (true) {
        if (pos == size) {
            end_line();
            // Checked after the line is ended, so a last pass that used up the values still gets
            // its newline. A layout without fields is written once, whatever the count.
            if (next == count || !layout.has_fields) return;
            // No value was taken since the last reversion. With (I3,(1X,'x')) and two values, the
            // first pass takes one, the second takes none and ends here with `next` still 1.
            if (next == next_at_reversion) no_field_to_repeat(layout);
            next_at_reversion = next;
            pos = layout.reversion_index;
            continue;
        }
        const LayoutItem& item = items[pos];
        switch (item.kind) {
        case ItemKind::Integer:
        case ItemKind::Fixed:
        case ItemKind::Exponent:
        case ItemKind::General:
        case ItemKind::Text:
            for (int r = 0; r < item.repeat; ++r) {
                // The walk stops at a field without a value, not right after the last value, so
                // blanks and literals between the two are still written: ('A=',I2,' B=',I2) with
                // the value 5 gives "A= 5 B=".
                if (next == count) {
                    end_line();
                    return;
                }
                field(item, next++);
            }
            break;
        case ItemKind::Colon:
            if (next == count) {
                end_line();
                return;
            }
            break;
        default:
            other(item);
            break;
        }
        ++pos;
    }
}

// Applies the layout to `count` values; `write(i, item, scale)` writes value i into `out`.
template <typename WriteValue>
void apply_output(const Layout& layout, std::size_t count, std::string& out, WriteValue&& write) {
    // Declared outside the walk so that it outlives a pass: with (1PE12.4) the second line is
    // scaled as the first.
    int scale = 0;
    walk_output(
        layout, count, [&](const LayoutItem& item, std::size_t i) { write(i, item, scale); },
        [&](const LayoutItem& item) {
            switch (item.kind) {
            case ItemKind::Skip:
                out.append(static_cast<std::size_t>(item.repeat), ' ');
                break;
            case ItemKind::Literal:
                out.append(item.literal);
                break;
            case ItemKind::Scale:
                scale = item.scale;
                break;
            case ItemKind::NewLine:
                out.append(static_cast<std::size_t>(item.repeat), '\n');
                break;
            default:
                break;
            }
        },
        [&] { out.push_back('\n'); });
}

template <typename Real>
void format_reals(const Layout& layout, std::span<const Real> values, std::string& out) {
    apply_output(layout, values.size(), out, [&](std::size_t i, const LayoutItem& item, int scale) {
        const double x = static_cast<double>(values[i]);
        switch (item.kind) {
        case ItemKind::General:
            append_general_field(out, x, item.width, item.digits, scale);
            break;
        case ItemKind::Fixed:
            append_fixed_field(out, x, item.width, item.digits, scale);
            break;
        case ItemKind::Exponent:
            append_exponent_field(out, x, item.width, item.digits, scale);
            break;
        default:
            write_value(out, item, double_value(x), scale, layout);
        }
    });
}

} // namespace

void format_values(const Layout& layout, std::span<const FieldValue> values, std::string& out) {
    apply_output(layout, values.size(), out, [&](std::size_t i, const LayoutItem& item, int scale) {
        write_value(out, item, values[i], scale, layout);
    });
}

void format_singles(const Layout& layout, std::span<const float> values, std::string& out) {
    format_reals(layout, values, out);
}

void format_doubles(const Layout& layout, std::span<const double> values, std::string& out) {
    format_reals(layout, values, out);
}

namespace {

// Iw and Iw.1 both qualify, since they compile to the same item.
bool is_plain_integer(const LayoutItem& item) {
    return item.kind == ItemKind::Integer && item.digits == 1 && item.width > 0;
}

// Whether every field of the layout is a plain Iw field and nothing else writes text that
// depends on a value: then the lines' length is known before the values are written.
bool plain_integer_layout(const Layout& layout) {
    // Scale and colon items are allowed because they write nothing themselves; a real or text
    // field sends the whole layout down the general path.
    for (const LayoutItem& item : layout.items) {
        switch (item.kind) {
        case ItemKind::Integer:
            if (!is_plain_integer(item)) return false;
            break;
        case ItemKind::Skip:
        case ItemKind::Literal:
        case ItemKind::Scale:
        case ItemKind::NewLine:
        case ItemKind::Colon:
            break;
        default:
            return false;
        }
    }
    return true;
}

// Plain integer layouts: a first walk adds up the length of the lines, which are made as
// blanks in one piece; a second puts the digits, literals and newlines into them.
void format_plain_integers(const Layout& layout, std::span<const std::int32_t> values,
                           std::string& out) {
    std::size_t length = 0;
    // A reversion without fields throws in this walk, before `out` has been touched. Both walks
    // must treat each item alike: whatever adds to `length` here has to move `p` by the same
    // amount below.
    walk_output(
        layout, values.size(),
        [&](const LayoutItem& item, std::size_t) {
            // A field counts its full width whatever the value. (I2) with two values makes 2 + 1 +
            // 2 + 1 = 6 characters, newlines included.
            length += static_cast<std::size_t>(item.width);
        },
        [&](const LayoutItem& item) {
            if (item.kind == ItemKind::Skip || item.kind == ItemKind::NewLine)
                length += static_cast<std::size_t>(item.repeat);
            else if (item.kind == ItemKind::Literal)
                length += item.literal.size();
        },
        [&] { ++length; });
    const std::size_t start = out.size();
    out.append(length, ' ');
    // Taken after the append, which may move the string's storage; `out` must not grow again while
    // `p` is in use.
    char* p = out.data() + start;
    walk_output(
        layout, values.size(),
        [&](const LayoutItem& item, std::size_t i) {
            write_plain_integer(p, values[i], static_cast<std::size_t>(item.width));
            p += item.width;
        },
        [&](const LayoutItem& item) {
            // The blanks are already there, so a skip just moves on.
            if (item.kind == ItemKind::Skip) {
                p += item.repeat;
            } else if (item.kind == ItemKind::NewLine) {
                std::memset(p, '\n', static_cast<std::size_t>(item.repeat));
                p += item.repeat;
            } else if (item.kind == ItemKind::Literal) {
                std::memcpy(p, item.literal.data(), item.literal.size());
                p += item.literal.size();
            }
        },
        [&] { *p++ = '\n'; });
}

} // namespace

// Chooses between two paths that must write the same text. The second serves layouts with a field
// such as I5.3 or F6.1.
void format_integers(const Layout& layout, std::span<const std::int32_t> values, std::string& out) {
    if (plain_integer_layout(layout)) {
        format_plain_integers(layout, values, out);
        return;
    }
    apply_output(layout, values.size(), out, [&](std::size_t i, const LayoutItem& item, int scale) {
        if (item.kind == ItemKind::Integer)
            append_integer_field(out, values[i], item.width, item.digits);
        else
            write_value(out, item, int_value(values[i]), scale, layout);
    });
}

std::string format_record(const Layout& layout, std::span<const FieldValue> values) {
    std::string out;
    format_values(layout, values, out);
    // Removes a single newline; those between records stay, so (I2/I2) with 1 and 2 gives " 1\n
    // 2".
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// ---- Input ------------------------------------------------------------------------------

namespace {

// Returns the field as a view into the line, or into `padded` when the line is too short, so the
// result holds until either one changes. For "abcd", column 2 and width 5 it gives "cd" and three
// blanks; a column past the end gives blanks alone.
std::string_view field_of(std::string_view line, std::size_t column, std::size_t width,
                          std::string& padded) {
    if (column + width <= line.size()) return line.substr(column, width);
    padded.assign(width, ' ');
    if (column < line.size()) padded.replace(0, line.size() - column, line.substr(column));
    return padded;
}

// Leaves the text at exactly the target's declared length. A longer field loses its left part:
// ABCD into two characters keeps CD. A shorter one gets blanks on the right.
void store_text(const FieldTarget& target, std::string_view field) {
    std::string& text = *static_cast<std::string*>(target.address);
    const std::size_t length = target.text_length;
    if (field.size() >= length)
        text.assign(field.substr(field.size() - length));
    else {
        text.assign(field);
        text.append(length - field.size(), ' ');
    }
}

// Converts one field by the kinds of both item and target. `field` must still be valid when the
// error message is built at the end.
void read_field(const LayoutItem& item, const FieldTarget& target, std::string_view field,
                int scale, const IoPlace& place) {
    using K = FieldTarget::Kind;
    if (item.kind == ItemKind::Text) {
        if (target.kind != K::Text) throw std::logic_error("a number read with an A field");
        store_text(target, field);
        return;
    }
    if (target.kind == K::Text) throw std::logic_error("a text read with a number field");
    bool ok = true;
    if (item.kind == ItemKind::Integer || target.kind == K::Integer) {
        std::int32_t n = 0;
        if (item.kind == ItemKind::Integer) {
            ok = parse_integer_field(field, n);
        } else {
            // The bounds lie one outside the 32-bit range because the cast drops the fraction:
            // -2147483648.5 still fits as -2147483648. A NaN fails both comparisons and is
            // refused.
            double x = 0;
            ok = parse_real_field(field, item.digits, scale, x) && x > -2147483649.0 &&
                 x < 2147483648.0;
            if (ok) n = static_cast<std::int32_t>(x);
        }
        if (ok) {
            if (target.kind == K::Integer)
                *static_cast<std::int32_t*>(target.address) = n;
            else if (target.kind == K::Single)
                *static_cast<float*>(target.address) = static_cast<float>(n);
            else
                *static_cast<double*>(target.address) = n;
        }
    } else if (target.kind == K::Single) {
        ok = parse_real_field(field, item.digits, scale, *static_cast<float*>(target.address));
    } else {
        ok = parse_real_field(field, item.digits, scale, *static_cast<double*>(target.address));
    }
    if (!ok)
        raise_io_error(IoErrorKind::Conversion, place,
                       "cannot read \"" + std::string(field) + "\"");
}

} // namespace

namespace {

// Applies the layout to the targets; `next_line(view)` makes `view` the next line and returns
// false at the end of the input.
template <typename NextLine>
ReadStatus apply_input(const Layout& layout, NextLine&& next_line,
                       std::span<const FieldTarget> targets, const IoPlace& place) {
    std::string_view line;
    std::string padded;
    // A line is taken before the targets are looked at, so a read without targets still uses up
    // one line.
    if (!next_line(line)) return ReadStatus::End;
    const std::vector<LayoutItem>& items = layout.items;
    std::size_t column = 0;
    std::size_t next = 0;
    std::size_t pos = 0;
    int scale = 0;
    std::size_t next_at_reversion = targets.size() + 1; // no reversion yet
    // Ends as soon as the last target is filled, so a slash or a reversion after it does not take
    // another line from the input.
    while (next < targets.size()) {
        if (pos == items.size()) {
            if (!layout.has_fields)
                throw std::logic_error("layout " + layout.text + " reads no value");
            // The same guard as in walk_output(); without it such a layout would use up the input
            // line by line and fill nothing.
            if (next == next_at_reversion) no_field_to_repeat(layout);
            next_at_reversion = next;
            // A further pass always starts at the first column of a new line; the rest of the
            // current one is dropped.
            if (!next_line(line)) return ReadStatus::End;
            column = 0;
            pos = layout.reversion_index;
            continue;
        }
        const LayoutItem& item = items[pos];
        switch (item.kind) {
        case ItemKind::Integer:
        case ItemKind::Fixed:
        case ItemKind::Exponent:
        case ItemKind::General:
        case ItemKind::Text:
            for (int r = 0; r < item.repeat && next < targets.size(); ++r) {
                const FieldTarget& target = targets[next++];
                std::size_t width = static_cast<std::size_t>(item.width);
                if (item.kind == ItemKind::Text && width == 0) width = target.text_length;
                read_field(item, target, field_of(line, column, width, padded), scale, place);
                // The column may go beyond the end of the line; field_of() then supplies blanks.
                column += width;
            }
            break;
        case ItemKind::Skip:
            column += static_cast<std::size_t>(item.repeat);
            break;
        case ItemKind::Literal:
            // A literal passes over as many columns as it has characters; they are not compared
            // with the line.
            column += item.literal.size();
            break;
        case ItemKind::Scale:
            scale = item.scale;
            break;
        case ItemKind::NewLine:
            // Each step replaces the current line, so 2/ drops one line unread and goes on with
            // the one after it.
            for (int r = 0; r < item.repeat; ++r) {
                if (!next_line(line)) return ReadStatus::End;
            }
            column = 0;
            break;
        case ItemKind::Colon:
            break;
        }
        ++pos;
    }
    return ReadStatus::Ok;
}

} // namespace

// The lines come from a std::string source, while apply_input() works on views; `buffer` owns the
// current line for it.
ReadStatus read_values(const Layout& layout, const LineSource& next_line,
                       std::span<const FieldTarget> targets, const IoPlace& place) {
    std::string buffer;
    return apply_input(
        layout,
        [&](std::string_view& line) {
            if (!next_line(buffer)) return false;
            // Set again after every read, since filling the buffer may have moved its characters.
            line = buffer;
            return true;
        },
        targets, place);
}

void read_record(const Layout& layout, std::string_view record,
                 std::span<const FieldTarget> targets, const IoPlace& place) {
    bool given = false;
    // Hands out the record once and then reports the end, so a slash or a reversion that needs a
    // second record leads to the end-of-file error below.
    const auto source = [&](std::string_view& line) {
        if (given) return false;
        given = true;
        line = record;
        return true;
    };
    if (apply_input(layout, source, targets, place) == ReadStatus::End)
        raise_io_error(IoErrorKind::EndOfFile, place);
}

} // namespace gw
