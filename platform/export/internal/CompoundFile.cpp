/*
 * Writes a compound file in one forward pass. writeCompoundFile first works out how many sectors
 * each part needs and where it starts, then writes header, FAT, DIFAT, directory, mini FAT and
 * stream in that order. Sector numbers count from the sector after the header. The header, FAT and
 * directory store positions computed up front and nothing is patched later, so a change in the
 * order of the writes needs the same change in the computed positions.
 */
#include "platform/export/internal/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace exporting {
namespace {

constexpr std::uint32_t sectorSize = 512;
constexpr std::uint32_t miniSectorSize = 64;
constexpr std::uint32_t miniStreamCutoff = 4096;
constexpr std::uint32_t entriesPerSector = sectorSize / 4;
constexpr std::uint32_t headerDifatEntries = 109;
constexpr std::uint32_t freeSector = 0xFFFFFFFF;
constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::uint32_t fatSector = 0xFFFFFFFD;
constexpr std::uint32_t difatSector = 0xFFFFFFFC;
constexpr std::uint32_t noStream = 0xFFFFFFFF;

// Rounds up, so 65 bytes take two 64-byte sectors and 0 bytes take none.
std::uint32_t ceilDiv(std::uint64_t a, std::uint64_t b) { return static_cast<std::uint32_t>((a + b - 1) / b); }

void put16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

std::string sectorOf(const std::vector<std::uint32_t>& entries, std::size_t first) {
    // Entries past the end of the table keep 0xFF bytes, which read as freeSector.
    std::string sector(sectorSize, '\xFF');
    for (std::size_t k = 0; k < entriesPerSector && first + k < entries.size(); ++k)
        put32(sector, 4 * k, entries[first + k]);
    return sector;
}

// A directory entry (128 bytes).
std::string directoryEntry(std::u16string_view name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                           std::uint32_t size) {
    std::string entry(128, '\0');
    // An unused entry still needs its three links set, because 0 would be a valid entry number.
    if (type == 0) {
        put32(entry, 0x44, noStream);
        put32(entry, 0x48, noStream);
        put32(entry, 0x4C, noStream);
        return entry;
    }
    // The name field holds 32 units with its terminator, so longer names are cut at 31. The length
    // stored below is in bytes and counts the terminator: "Root Entry" gives 2 * (10 + 1) = 22.
    const std::size_t length = std::min<std::size_t>(name.size(), 31);
    for (std::size_t k = 0; k < length; ++k) put16(entry, 2 * k, static_cast<std::uint16_t>(name[k]));
    put16(entry, 0x40, static_cast<std::uint16_t>(2 * (length + 1)));
    entry[0x42] = static_cast<char>(type);
    entry[0x43] = 1;  // black: a tree of one node
    put32(entry, 0x44, noStream);
    put32(entry, 0x48, noStream);
    put32(entry, 0x4C, child);
    put32(entry, 0x74, start);
    put32(entry, 0x78, size);
    return entry;
}

// Links consecutive sectors: first 5 and count 3 give 5 to 6, 6 to 7, and 7 as the end. A count of
// 0 changes nothing.
void chain(std::vector<std::uint32_t>& table, std::uint32_t first, std::uint32_t count) {
    for (std::uint32_t k = 0; k < count; ++k) table[first + k] = k + 1 < count ? first + k + 1 : endOfChain;
}

}  // namespace

bool writeCompoundFile(std::FILE* out, std::u16string_view streamName, std::string_view stream) {
    const std::uint64_t size = stream.size();
    // The directory stores the size in 32 bits, and the margin of one sector keeps the padded size
    // within them too.
    if (size > 0xFFFFFFFFull - sectorSize) return false;
    const bool mini = size < miniStreamCutoff;
    const std::uint32_t miniSectors = mini ? ceilDiv(size, miniSectorSize) : 0;
    const std::uint32_t miniFatSectors = ceilDiv(miniSectors, entriesPerSector);
    const std::uint64_t dataBytes = mini ? std::uint64_t{miniSectors} * miniSectorSize : size;
    const std::uint32_t dataSectors = ceilDiv(dataBytes, sectorSize);
    const std::uint64_t otherSectors = 1 + miniFatSectors + dataSectors;  // directory, mini FAT, data

    // As many FAT sectors as it takes to map every sector, themselves and the
    // DIFAT sectors that list them beyond the header's 109 included.
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    for (;;) {
        // A DIFAT sector lists 127 FAT sectors, as its last entry links to the next one; the 110th
        // FAT sector brings in the first DIFAT sector.
        difatSectors =
            fatSectors > headerDifatEntries ? ceilDiv(fatSectors - headerDifatEntries, entriesPerSector - 1) : 0;
        // Adding a FAT sector also adds a sector to map, hence the loop. With 128 other sectors
        // one FAT sector maps 128 of 129, so a second is added and 256 covers 130.
        if (std::uint64_t{fatSectors} * entriesPerSector >= otherSectors + fatSectors + difatSectors) break;
        ++fatSectors;
    }
    // A 100-byte stream takes two mini sectors, so the FAT is sector 0, the directory 1, the mini
    // FAT 2 and the data 3.
    const std::uint32_t directoryAt = fatSectors + difatSectors;
    const std::uint32_t miniFatAt = directoryAt + 1;
    const std::uint32_t dataAt = miniFatAt + miniFatSectors;

    std::vector<std::uint32_t> fat(std::size_t{fatSectors} * entriesPerSector, freeSector);
    for (std::uint32_t k = 0; k < fatSectors; ++k) fat[k] = fatSector;
    for (std::uint32_t k = 0; k < difatSectors; ++k) fat[fatSectors + k] = difatSector;
    fat[directoryAt] = endOfChain;
    if (miniFatSectors) chain(fat, miniFatAt, miniFatSectors);
    if (dataSectors) chain(fat, dataAt, dataSectors);

    std::string header(sectorSize, '\0');
    const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (std::size_t k = 0; k < sizeof signature; ++k) header[k] = static_cast<char>(signature[k]);
    put16(header, 0x18, 0x003E);  // minor version
    put16(header, 0x1A, 0x0003);  // major version 3
    put16(header, 0x1C, 0xFFFE);  // little-endian
    put16(header, 0x1E, 9);  // 512-byte sectors
    put16(header, 0x20, 6);  // 64-byte mini sectors
    put32(header, 0x2C, fatSectors);
    put32(header, 0x30, directoryAt);
    put32(header, 0x38, miniStreamCutoff);
    put32(header, 0x3C, miniFatSectors ? miniFatAt : endOfChain);
    put32(header, 0x40, miniFatSectors);
    put32(header, 0x44, difatSectors ? fatSectors : endOfChain);
    put32(header, 0x48, difatSectors);
    // FAT sectors come first in the file, so the k-th one is simply sector k.
    for (std::uint32_t k = 0; k < headerDifatEntries; ++k) put32(header, 0x4C + 4 * k, k < fatSectors ? k : freeSector);

    auto write = [out](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    };
    // After a failed write the later ones are skipped, which leaves a partial file in `out`.
    bool ok = write(header);
    for (std::uint32_t s = 0; ok && s < fatSectors; ++s) ok = write(sectorOf(fat, std::size_t{s} * entriesPerSector));
    for (std::uint32_t d = 0; ok && d < difatSectors; ++d) {
        std::vector<std::uint32_t> listed(entriesPerSector, freeSector);
        for (std::uint32_t k = 0; k + 1 < entriesPerSector; ++k) {
            // The header's list ends at FAT sector 108, so DIFAT sector 0 starts with 109 and
            // DIFAT sector 1 with 236.
            const std::uint64_t fatIndex = headerDifatEntries + std::uint64_t{d} * (entriesPerSector - 1) + k;
            if (fatIndex < fatSectors) listed[k] = static_cast<std::uint32_t>(fatIndex);
        }
        listed[entriesPerSector - 1] = d + 1 < difatSectors ? fatSectors + d + 1 : endOfChain;
        ok = write(sectorOf(listed, 0));
    }

    // For a small stream the 0 is a mini sector number inside the root's data, not a sector of the
    // file.
    const std::uint32_t streamStart = size == 0 ? endOfChain : mini ? 0 : dataAt;
    // The root entry owns the mini stream, and its child 1 is the index of the stream's entry
    // below.
    std::string directory =
        directoryEntry(u"Root Entry", 5, 1, miniSectors ? dataAt : endOfChain, miniSectors * miniSectorSize);
    directory += directoryEntry(streamName, 2, noStream, streamStart, static_cast<std::uint32_t>(size));
    // Two unused entries fill the directory sector: 4 * 128 = 512 bytes.
    directory += directoryEntry({}, 0, noStream, 0, 0);
    directory += directoryEntry({}, 0, noStream, 0, 0);
    if (ok) ok = write(directory);

    if (miniFatSectors) {
        std::vector<std::uint32_t> miniFat(std::size_t{miniFatSectors} * entriesPerSector, freeSector);
        chain(miniFat, 0, miniSectors);
        for (std::uint32_t s = 0; ok && s < miniFatSectors; ++s)
            ok = write(sectorOf(miniFat, std::size_t{s} * entriesPerSector));
    }
    if (ok) ok = write(stream);
    // Fills the last mini sector and the last regular sector at once: 100 bytes in one sector get
    // 412 zeros.
    const std::size_t padding = static_cast<std::size_t>(std::uint64_t{dataSectors} * sectorSize - size);
    if (ok && padding) ok = write(std::string(padding, '\0'));
    return ok;
}

}  // namespace exporting
