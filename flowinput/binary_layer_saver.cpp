/*
 * Packs one layer of single-precision values with its times and grid position into a layer-array
 * record and writes it on the file open on the given unit.
 */
#include "flowinput/binary_layer_saver.hpp"

#include "formats/layer_array.hpp"
#include "system/errors.hpp"
#include "textio/unit_table.hpp"

namespace gw {

void ULASAV(FlowFiles& files, std::span<const float> BUF, std::string_view TEXT, int KSTP, int KPER,
            float PERTIM, float TOTIM, int NCOL, int NROW, int ILAY, int ICHN) {
    UnitFile* file = find_unit(files.units, ICHN);
    // Tested before the record is filled, since the write at the end goes through this pointer.
    if (file == nullptr)
        raise_io_error(IoErrorKind::Write, IoPlace{ICHN, "(no file)"},
                       "no file is open on the unit");
    LayerArrayRecord record;
    record.TS = KSTP;
    record.SP = KPER;
    record.SPTIME = PERTIM;
    record.SIMTIME = TOTIM;
    set_layer_array_label(record, TEXT);
    record.NCOL = NCOL;
    record.NROW = NROW;
    record.LAYER = ILAY;
    write_layer_array(*file, record, BUF);
}

} // namespace gw
