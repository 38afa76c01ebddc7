#pragma once
#ifndef ORVEX_TEXTPRINT_INTERNAL
#error "Internal to the text print layer: link orvex_textprint_private to use it"
#endif
// The CUPS queue behind rawQueue(), over the library calls it makes, so that
// tests can stand in for a print server.
#include "platform/textprint/RawQueue.h"

#include <cups/cups.h>

#include <cstddef>

namespace textprint {

struct CupsCalls {
    int (*getDests2)(http_t*, cups_dest_t**);
    cups_dest_t* (*getDest)(const char*, const char*, int, cups_dest_t*);
    void (*freeDests)(int, cups_dest_t*);
    int (*createJob)(http_t*, const char*, const char*, int, cups_option_t*);
    http_status_t (*startDocument)(http_t*, const char*, int, const char*, const char*, int);
    http_status_t (*writeRequestData)(http_t*, const char*, size_t);
    ipp_status_t (*finishDocument)(http_t*, const char*);
    ipp_status_t (*cancelJob2)(http_t*, const char*, int, int);
    const char* (*lastErrorString)();
};

// The calls of the CUPS library itself.
const CupsCalls& libraryCupsCalls();

class CupsQueue : public RawQueue {
public:
    explicit CupsQueue(const CupsCalls& calls = libraryCupsCalls()) : cups_(calls) {}
    QueueAnswer send(const std::string& destination, const std::string& title, const std::string& bytes) override;

private:
    const CupsCalls& cups_;
};

}  // namespace textprint
