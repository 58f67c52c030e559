/*
 * Finds the files of a run by unit number, reads their lines into buffers of fixed width, writes
 * text on them and ends the run on bad input. A unit to be read is looked up among the open files
 * first and then among the absent ones, so that the error can carry the reason kept from the
 * failed open. Both refusals end in refuse_with_text, which flushes the listing before it throws.
 */
#include "flowinput/flow_files.hpp"

#include <cstdio>

#include "cli/program_stop.hpp"

namespace gw {

void write_on_unit(FlowFiles& files, int unit, std::string_view text) {
    UnitFile* file = find_unit(files.units, unit);
    if (file != nullptr) write_text(*file, text);
}

std::string layout_lines(const Layout& layout, std::initializer_list<FieldValue> values) {
    std::string out;
    format_values(layout, std::span<const FieldValue>(values.begin(), values.size()), out);
    return out;
}

UnitFile& input_file(FlowFiles& files, int unit) {
    if (UnitFile* file = find_unit(files.units, unit)) return *file;
    auto absent = files.absent.find(unit);
    if (absent != files.absent.end())
        raise_io_error(IoErrorKind::Open, IoPlace{unit, absent->second.name},
                       absent->second.reason);
    raise_io_error(IoErrorKind::Read, IoPlace{unit, "(no file)"}, "no file is open on the unit");
}

bool read_buffer_line(UnitFile& file, std::string& buffer, std::size_t length) {
    if (!read_text_line(file, buffer, length, LongLine::Cut)) {
        // At the end of the file the buffer is blanked, so it never shows the line before to a
        // caller that goes on.
        buffer.assign(length, ' ');
        return false;
    }
    // The padding lets callers look at a column such as line[0] without a length check, even for
    // an empty line.
    buffer.resize(length, ' ');
    return true;
}

void read_required_line(UnitFile& file, std::string& buffer, std::size_t length) {
    if (!read_buffer_line(file, buffer, length))
        raise_io_error(IoErrorKind::EndOfFile, place_of(file));
}

namespace {

// The line for standard error when the message of a stop went to the listing file.
std::string listing_pointer(FlowFiles& files) {
    if (files.LIST_UNIT <= 0) return {};
    UnitFile* listing = find_unit(files.units, files.LIST_UNIT);
    if (listing == nullptr) return {};
    return "stopped on an input error: the message is in " + listing->name;
}

void flush_listing(FlowFiles& files) {
    if (files.LIST_UNIT <= 0) return;
    if (UnitFile* listing = find_unit(files.units, files.LIST_UNIT))
        if (listing->handle != nullptr) std::fflush(listing->handle.get());
}

} // namespace

void refuse_with_text(FlowFiles& files, std::string console_text, std::string reason) {
    flush_listing(files);
    throw InputRefused{std::move(console_text), std::move(reason)};
}

void refuse_with_message(FlowFiles& files, std::string_view text) {
    if (text.find_first_not_of(' ') != std::string_view::npos)
        refuse_with_text(files, " " + std::string(text) + "\n");
    // Reached only for blank text, since the call above does not return. Callers pass blank text
    // when they have already written their message on the listing.
    refuse_with_text(files, {}, listing_pointer(files));
}

} // namespace gw
