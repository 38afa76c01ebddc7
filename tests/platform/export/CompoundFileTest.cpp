/*
 * Writes streams of many sizes into compound files and reads each one back, comparing length and
 * SHA-256 digest rather than the bytes themselves. A second test writes to a device that is out of
 * space and expects the writer to report it.
 */
#include "platform/export/internal/CompoundFile.h"
#include "tests/platform/export/WorkbookReader.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

// Seeding with the size gives the same bytes on every run, so a failure can be repeated.
std::string bytes(std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

// Streams below the mini-stream cutoff (4096) live in the mini stream; from 7
// MB on the FAT needs more than the header's 109 sectors and DIFAT sectors
// list the rest (two of them, chained, past 15.5 MB).
TEST(CompoundFile, StreamsOfEverySizeReadBackWhole) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The sizes sit on both sides of the limits: 63 and 64 around the 64-byte mini sector, 4095 to
    // 4097 around the cutoff, and 8 and 16 MB to need one and two DIFAT sectors.
    const std::size_t sizes[] = {1, 63, 64, 100, 4095, 4096, 4097, 70000, 8u << 20, 16u << 20};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string stream = bytes(size);
        const std::string path = folder.filePath(QString("cf-%1.bin").arg(size)).toStdString();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(exporting::writeCompoundFile(file, u"Workbook", stream));
        ASSERT_EQ(std::fclose(file), 0);
        // The file is made of whole 512-byte sectors, so the last one must be padded.
        EXPECT_EQ(std::filesystem::file_size(path) % 512, 0u);

        const auto [length, sha] = exporttest::readCompoundStream(path, "Workbook");
        EXPECT_EQ(length, static_cast<long long>(size));
        EXPECT_EQ(sha, QCryptographicHash::hash(QByteArray::fromStdString(stream), QCryptographicHash::Sha256)
                           .toHex()
                           .toStdString());
    }
}

TEST(CompoundFile, WriteFailureIsReported) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Without a buffer every write reaches the device at once, so the error appears inside
    // writeCompoundFile and not later in fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_FALSE(exporting::writeCompoundFile(full, u"Workbook", bytes(10000)));
    std::fclose(full);
}

}  // namespace
