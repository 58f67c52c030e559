/*
 * Checks the layer-array writer and reader by putting records into files in a temporary folder, or
 * building their bytes in memory, and comparing what comes back. The helpers header and ramp make
 * predictable records, while le32_at and le_float_at decode bytes without the reader, so a mistake
 * shared by writer and reader would still show. Reading calls alternate, a header and then its
 * values, because the values are found by the reader's position in the file. Refusals and write
 * errors are expected as a Stop exception, whose status and text are then compared.
 */
#include "formats/layer_array.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A HEAD header at 10.5 into the stress period and 100.25 into the run.
LayerArrayRecord header(std::int32_t ncol, std::int32_t nrow, std::int32_t layer,
                        std::int32_t sp = 1, std::int32_t ts = 1) {
    // The stress period comes before the time step here, although the record and the file hold TS
    // first: header(3, 2, 1, 4, 7) gives SP 4 and TS 7.
    return gw::testing::head_header({ncol, nrow, layer, {}, sp, ts, 10.5f, 100.25f});
}

// Values rise by one from the start value, so a value shows its own position: ramp(6, 11.0f) is 11
// to 16, and its fifth value is 15. The starts and sizes used here stay exactly representable in
// single precision, which is why the tests may compare with plain equality.
std::vector<float> ramp(std::size_t n, float start) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = start + static_cast<float>(i);
    return v;
}

// Builds the number from its highest byte down, so the result does not depend on the machine's
// byte order. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over
// the bytes already gathered. The caller must leave four bytes from the offset on, as the index is
// not checked.
std::int32_t le32_at(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(v);
}

// Reinterprets the 32 bits as a float; converting the integer's value instead would give a
// different number.
float le_float_at(const std::string& bytes, std::size_t offset) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(le32_at(bytes, offset)));
}

TEST(LayerArrayFile, TwoRecordsHaveTheDocumentedBytes) {
    TempDir folder;
    const std::string path = (folder / "two.hds").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    write_layer_array(out, header(3, 2, 1, 4, 7), ramp(6, 1.0f), IoPlace{30, path});
    write_layer_array(out, header(3, 2, 2, 4, 7), ramp(6, 11.0f), IoPlace{30, path});
    // Closing flushes the stream's buffer; read before this, the file could still lack bytes.
    std::fclose(out);

    const std::string bytes = read_file(path);
    // Two records of 44 header bytes and 6 x 4 value bytes: 2 x 68 = 136.
    ASSERT_EQ(bytes.size(), 136u);
    EXPECT_EQ(le32_at(bytes, 0), 7); // TS
    EXPECT_EQ(le32_at(bytes, 4), 4); // SP
    EXPECT_EQ(le_float_at(bytes, 8), 10.5f);
    EXPECT_EQ(le_float_at(bytes, 12), 100.25f);
    EXPECT_EQ(bytes.substr(16, 16), "            HEAD");
    EXPECT_EQ(le32_at(bytes, 32), 3);
    EXPECT_EQ(le32_at(bytes, 36), 2);
    EXPECT_EQ(le32_at(bytes, 40), 1);
    // The second record starts at byte 68 and its LAYER lies 40 bytes further on. Its fifth value,
    // compared next, is at 68 + 44 + 4 x 4 = 128.
    EXPECT_EQ(le32_at(bytes, 68 + 40), 2);
    // Column 2, row 2 of the second record: its fifth value.
    EXPECT_EQ(le_float_at(bytes, 128), 15.0f);

    // The append functions must give the same bytes as the file writer, since the other tests
    // build their input files with them.
    std::string in_memory;
    append_layer_array_header(in_memory, header(3, 2, 1, 4, 7));
    append_layer_array_values(in_memory, ramp(6, 1.0f));
    EXPECT_EQ(in_memory, bytes.substr(0, 68));
}

TEST(LayerArrayFile, ReadsRecordsBackAndEndsAtTheEndOfTheFile) {
    TempDir folder;
    const std::string path = (folder / "heads.hds").string();
    std::string bytes;
    append_layer_array_header(bytes, header(3, 2, 1, 2, 5));
    append_layer_array_values(bytes, ramp(6, -1.5f));
    append_layer_array_header(bytes, header(0, 4, 2)); // no values: the next header follows
    append_layer_array_header(bytes, header(2, 1, 3));
    append_layer_array_values(bytes, ramp(2, 7.0f));
    write_file(path, bytes);

    LayerArrayReader reader;
    ASSERT_TRUE(open_layer_array(reader, path, 10, 100));
    std::vector<float> values(100, 0.0f);
    LayerArrayRecord r;
    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    EXPECT_EQ(r.TS, 5);
    EXPECT_EQ(r.SP, 2);
    EXPECT_EQ(r.SPTIME, 10.5f);
    EXPECT_EQ(r.SIMTIME, 100.25f);
    EXPECT_EQ(layer_array_label(r), "            HEAD");
    EXPECT_EQ(r.NCOL, 3);
    EXPECT_EQ(r.NROW, 2);
    EXPECT_EQ(r.LAYER, 1);
    ASSERT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok);
    // The buffer holds 100 values but the record fills only the first six, so only those are
    // compared.
    EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + 6), ramp(6, -1.5f));

    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    EXPECT_EQ(r.NCOL, 0);
    EXPECT_EQ(r.LAYER, 2);
    // An empty record still gets its values call, which must return Ok and take no bytes;
    // otherwise the header of layer 3 would be read from the wrong place.
    ASSERT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok);

    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    EXPECT_EQ(r.LAYER, 3);
    // The count goes up with the header, before the values are read, and the empty record counts
    // too.
    EXPECT_EQ(reader.records_read, 3);
    ASSERT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok);
    EXPECT_EQ(values[0], 7.0f);
    EXPECT_EQ(values[1], 8.0f);

    EXPECT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::End);
    // Asking again after the end must give End again, not an error or a stale record.
    EXPECT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::End);
}

TEST(LayerArrayFile, EndOfFileBeforeInsideHeaderAndInsideValues) {
    TempDir folder;
    std::string record;
    append_layer_array_header(record, header(3, 2, 1));
    append_layer_array_values(record, ramp(6, 0.0f));
    std::vector<float> values(6);
    LayerArrayRecord r;

    struct Case {
        const char* name;
        std::string bytes;
        int complete_records;
        LayerArrayStatus last_header;
        LayerArrayStatus last_values;
        std::size_t short_bytes; // of the piece at which the file ended
    };
    // A full record is 68 bytes. Both counts of 20 differ in meaning: the first is 20 bytes of a
    // header, the second is 24 - 4 bytes of values. With a header alone the values call finds
    // nothing, hence 0. Where the header already ends the file, last_values is not looked at.
    const std::vector<Case> cases = {
        {"zero bytes", "", 0, LayerArrayStatus::End, LayerArrayStatus::Ok, 0},
        {"record and 20 header bytes", record + record.substr(0, 20), 1, LayerArrayStatus::End,
         LayerArrayStatus::Ok, 20},
        {"4 bytes short of the values", record + record.substr(0, record.size() - 4), 1,
         LayerArrayStatus::Ok, LayerArrayStatus::End, 20},
        {"header only", record.substr(0, 44), 0, LayerArrayStatus::Ok, LayerArrayStatus::End, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / "case.hds").string();
        write_file(path, c.bytes);
        LayerArrayReader reader;
        ASSERT_TRUE(open_layer_array(reader, path, 10, 6));
        // The whole records are read first, so that the calls after this loop meet the piece where
        // the file ends.
        for (int i = 0; i < c.complete_records; ++i) {
            ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
            ASSERT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok);
        }
        ASSERT_EQ(read_layer_array_header(reader, r), c.last_header);
        if (c.last_header == LayerArrayStatus::Ok) {
            EXPECT_EQ(read_layer_array_values(reader, r, values), c.last_values);
        }
        // Checked after whichever call returned End, since the header and the value reader report
        // through the same field.
        EXPECT_EQ(reader.short_bytes, c.short_bytes);
    }
}

TEST(LayerArrayFile, ATextFileIsSaidNotToBeAHeadFile) {
    TempDir folder;
    const std::string path = (folder / "heads.txt").string();
    LayerArrayRecord r;
    std::vector<float> values(172500);
    // Its characters give a header of huge dimensions that the rest of the file cannot hold.
    write_file(path, "1.0 2.0 3.0\n4.0 5.0 6.0\n7.0 8.0 9.0\n10.0 11.0 12.0\n13.0\n");
    LayerArrayReader reader;
    ASSERT_TRUE(open_layer_array(reader, path, 10, 172500));
    // The header read does no checking of its own: 44 characters of text decode into some record
    // and give Ok. The refusal comes only when the values are asked for.
    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    try {
        gw::testing::rethrow_as_stop([&] {
            read_layer_array_values(reader, r, values);
            // FAIL returns from the lambda only, after recording the failure, so a read that
            // wrongly succeeds is reported even though no Stop is caught.
            FAIL() << "the text was read as a record";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_TRUE(stop.error_text.starts_with(path + " is not a binary head file: record 1 ("))
            << stop.error_text;
        // The text is 12 + 12 + 12 + 15 + 5 = 56 bytes long, and the header takes 44 of them.
        EXPECT_TRUE(stop.error_text.ends_with("; only 12 bytes of the file follow its header"))
            << stop.error_text;
    }
    // A later record too large for the file keeps the record's own message, with the bytes.
    std::string bytes;
    append_layer_array_header(bytes, header(1, 1, 1));
    append_layer_array_values(bytes, std::vector<float>{1.0f});
    // Record 1 is sound, so the file does pass for a head file and the message must blame record
    // 2. Its 1000 x 1000 values exceed the capacity, and nothing follows its header.
    append_layer_array_header(bytes, header(1000, 1000, 2));
    write_file(path, bytes);
    // The reader is opened again while it still holds the text file. Its record count must start
    // afresh, or the message below would not say record 2.
    ASSERT_TRUE(open_layer_array(reader, path, 10, 172500));
    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    ASSERT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok);
    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    try {
        gw::testing::rethrow_as_stop([&] {
            read_layer_array_values(reader, r, values);
            FAIL() << "the record was read";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.error_text, "record 2 of " + path +
                                       " (layer 2) has 1000 columns by 1000 rows, 1000000 values, "
                                       "more than the 172500 values a record may hold; only 0 "
                                       "bytes of the file follow its header");
    }
    // A folder does not open, and says why.
    errno = 0;
    // errno was cleared just before, so the value checked next can only come from this call.
    EXPECT_FALSE(open_layer_array(reader, folder.path.string(), 10, 6));
    EXPECT_EQ(errno, EISDIR);
}

TEST(LayerArrayFile, RecordsLargerThanTheReadBlockAndCrossingIt) {
    // 300,000 values (1.2 MB) in one record, then many small records that straddle the
    // boundaries of the reader's blocks.
    TempDir folder;
    const std::string path = (folder / "big.hds").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // The values end at 299999.5, which a float still holds exactly, so the whole vector can be
    // compared after reading.
    const std::vector<float> big = ramp(300000, 0.5f);
    write_layer_array(out, header(600, 500, 1), big, IoPlace{30, path});
    const int small_records = 20000; // 20000 x (44 + 84) bytes = 2.56 MB
    for (int k = 0; k < small_records; ++k) {
        // Layer and values both follow k, so a record lost or shifted at a block boundary shows at
        // once. The 7 x 3 dimensions match the 21 values.
        write_layer_array(out, header(7, 3, k % 99), ramp(21, static_cast<float>(k)),
                          IoPlace{30, path});
    }
    std::fclose(out);

    LayerArrayReader reader;
    ASSERT_TRUE(open_layer_array(reader, path, 10, 300000));
    std::vector<float> values(300000);
    LayerArrayRecord r;
    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    ASSERT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok);
    ASSERT_EQ(values, big);
    // The assertions stop at the first wrong record; after one misplaced read the thousands behind
    // it would fail as well.
    for (int k = 0; k < small_records; ++k) {
        ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok) << k;
        ASSERT_EQ(r.LAYER, k % 99);
        ASSERT_EQ(r.NCOL, 7);
        ASSERT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok) << k;
        ASSERT_EQ(values[0], static_cast<float>(k));
        // The last of the 21 values is checked along with the first, to catch a record whose tail
        // was taken from the wrong block.
        ASSERT_EQ(values[20], static_cast<float>(k + 20));
    }
    EXPECT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::End);
}

TEST(LayerArrayFile, RecordOverTheCapacityIsRefusedWithItsDimensions) {
    TempDir folder;
    const std::string path = (folder / "wide.hds").string();
    std::string bytes;
    append_layer_array_header(bytes, header(600, 300, 4));
    // The 180000 values are really present, so the refusal can only come from the capacity of
    // 172500 and not from a file that ends too soon.
    bytes.append(600 * 300 * 4, '\0');
    write_file(path, bytes);

    LayerArrayReader reader;
    ASSERT_TRUE(open_layer_array(reader, path, 10, 172500));
    std::vector<float> values(172500);
    LayerArrayRecord r;
    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    try {
        gw::testing::rethrow_as_stop([&] {
            read_layer_array_values(reader, r, values);
            FAIL() << "the record was read";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_NE(stop.error_text.find("600 columns by 300 rows"), std::string::npos)
            << stop.error_text;
        EXPECT_NE(stop.error_text.find("172500"), std::string::npos) << stop.error_text;
        EXPECT_NE(stop.error_text.find("wide.hds"), std::string::npos) << stop.error_text;
    }

    // The buffer given is a limit too, and so is a negative dimension.
    ASSERT_TRUE(open_layer_array(reader, path, 10, 1000000));
    ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
    // The capacity is now 1000000, but the span holds 172500 values, fewer than the 180000 of the
    // record; the smaller of the two limits decides.
    EXPECT_THROW(gw::testing::rethrow_as_stop([&] { read_layer_array_values(reader, r, values); }),
                 gw::testing::Stop);
    // The dimensions are taken from the record passed in, so changing it after the header read is
    // enough to test a negative one.
    r.NCOL = -5;
    r.NROW = 2;
    try {
        gw::testing::rethrow_as_stop([&] {
            read_layer_array_values(reader, r, values);
            FAIL() << "a negative dimension was read";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_NE(stop.error_text.find("-5 columns by 2 rows"), std::string::npos)
            << stop.error_text;
    }
}

TEST(LayerArrayFile, DimensionsAreCheckedOneByOneAndInSixtyFourBits) {
    TempDir folder;
    const std::string path = (folder / "odd.hds").string();
    struct Case {
        std::int32_t ncol;
        std::int32_t nrow;
        bool refused;
        std::string words; // expected in the message
    };
    // The largest 32-bit integer; the smallest is written below as -big - 1, because negating
    // 2147483648 does not fit the type.
    const std::int32_t big = 2147483647;
    // The cases with a 0 have a product of 0, so only a check of the single dimensions can refuse
    // them; 172500 lies on the limit and passes, 172501 does not. In 32 bits 65536 x 65536 would
    // wrap to 0 and big x big to 1, and both would pass as tiny records.
    const std::vector<Case> cases = {
        // No values, but rows (or columns) far beyond what a record may hold.
        {0, big, true, "0 columns by 2147483647 rows: a record may have at most 172500"},
        {big, 0, true, "2147483647 columns by 0 rows"},
        {0, 172501, true, "0 columns by 172501 rows"},
        {0, 172500, false, ""},
        {172500, 0, false, ""},
        // Products that wrap in 32 bits.
        {65536, 65536, true, "4294967296 values"},
        {big, big, true, "4611686014132420609 values"},
        {-1, 0, true, "negative"},
        {0, -big - 1, true, "negative"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        append_layer_array_header(bytes, header(c.ncol, c.nrow, 1));
        // A small record follows, so that an accepted empty record can be shown to leave the
        // reader exactly at the next header.
        append_layer_array_header(bytes, header(1, 1, 2));
        append_layer_array_values(bytes, std::vector<float>{7.0f});
        write_file(path, bytes);
        LayerArrayReader reader;
        ASSERT_TRUE(open_layer_array(reader, path, 10, 172500));
        std::vector<float> values(172500);
        LayerArrayRecord r;
        ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok);
        const std::string what = std::to_string(c.ncol) + " x " + std::to_string(c.nrow);
        try {
            gw::testing::rethrow_as_stop([&] {
                EXPECT_EQ(read_layer_array_values(reader, r, values), LayerArrayStatus::Ok) << what;
                EXPECT_FALSE(c.refused) << what << " was read";
                // The next header follows directly.
                ASSERT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::Ok) << what;
                EXPECT_EQ(r.LAYER, 2) << what;
            });
        } catch (const gw::testing::Stop& stop) {
            // The outcome is checked both ways: a Stop is right only for a refused case, and a
            // return from the values call only for the others.
            EXPECT_TRUE(c.refused) << what << ": " << stop.error_text;
            EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << what;
            EXPECT_NE(stop.error_text.find(c.words), std::string::npos)
                << what << ": " << stop.error_text;
        }
    }
}

TEST(LayerArrayFile, MissingFileOrFolderDoesNotOpen) {
    TempDir folder;
    LayerArrayReader reader;
    EXPECT_FALSE(open_layer_array(reader, (folder / "absent.hds").string(), 10, 10));
    EXPECT_FALSE(open_layer_array(reader, folder.path.string(), 10, 10));
    EXPECT_FALSE(open_layer_array(reader, "", 10, 10));
    EXPECT_FALSE(is_open(reader));
    LayerArrayRecord r;
    // A reader without an open file reports End, so a loop that reads until the status is no
    // longer Ok ends at once.
    EXPECT_EQ(read_layer_array_header(reader, r), LayerArrayStatus::End);
}

TEST(LayerArrayFile, WriteFailureIsARunTimeWriteError) {
    TempDir folder;
    const std::string path = (folder / "readonly.hds").string();
    write_file(path, "x");
    // The stream is open for reading only, which makes the write fail without needing a full disk.
    // The file must exist beforehand for this mode.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    try {
        gw::testing::rethrow_as_stop([&] {
            write_layer_array(in, header(1, 1, 1), ramp(1, 0.0f), IoPlace{31, "readonly.hds"});
            // Flushing forces out anything still buffered before the test decides that the write
            // succeeded.
            std::fflush(in);
            FAIL() << "writing to a read-only stream succeeded";
        });
    } catch (const gw::testing::Stop& stop) {
        // A failed write has its own exit status, unlike the refusals of bad input above. The unit
        // and the file name in the message are those of the IoPlace, not of the stream.
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("write error on unit 31, file readonly.hds"),
                  std::string::npos)
            << stop.error_text;
    }
    std::fclose(in);
}

} // namespace
} // namespace gw
