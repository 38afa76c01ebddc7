/*
 * Delivers a finished byte stream either to a CUPS queue or into a file of its own. The two ways
 * do not call each other: a caller asks rawQueue() to send, reads the outcome in the answer, and
 * calls writeJobFile itself when it wants the bytes kept. A queue failure comes back as a value, a
 * file failure as an exception. CUPS is reached through a table of function pointers, which
 * libraryCupsCalls fills with the library's own functions.
 */
#include "platform/textprint/RawQueue.h"

#include "platform/textprint/internal/CupsQueue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace textprint {
namespace {

CupsQueue cupsQueue;
RawQueue* installed = nullptr;

// Everything but ASCII letters, digits and the hyphen becomes an underscore, so no path separator
// or dot from a title reaches the file name: "Nota 12/A" gives "Nota_12_A".
QString fileStem(const std::string& title) {
    QString stem;
    for (QChar c : QString::fromStdString(title)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        stem += plain ? c : QChar('_');
    }
    stem = stem.left(60);
    return stem.isEmpty() ? QString("impressao") : stem;
}

}  // namespace

const CupsCalls& libraryCupsCalls() {
    // The entries are matched by position, so their order must follow the fields of CupsCalls.
    static const CupsCalls calls{cupsGetDests2,      cupsGetDest,       cupsFreeDests,
                                 cupsCreateJob,      cupsStartDocument, cupsWriteRequestData,
                                 cupsFinishDocument, cupsCancelJob2,    cupsLastErrorString};
    return calls;
}

QueueAnswer CupsQueue::send(const std::string& destination, const std::string& title, const std::string& bytes) {
    QueueAnswer answer;
    answer.destination = destination;
    cups_dest_t* destinations = nullptr;
    const int count = cups_.getDests2(CUPS_HTTP_DEFAULT, &destinations);
    // A null name asks CUPS for the user's default destination.
    const cups_dest_t* dest =
        cups_.getDest(destination.empty() ? nullptr : destination.c_str(), nullptr, count, destinations);
    if (!dest) {
        cups_.freeDests(count, destinations);
        answer.outcome = QueueAnswer::Outcome::noDestination;
        return answer;
    }
    // dest points into the destination list, so the name is copied before the list is freed.
    const std::string name = dest->name;
    cups_.freeDests(count, destinations);
    answer.destination = name;
    const int job = cups_.createJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), 0, nullptr);
    bool ok = job > 0;
    if (ok)
        ok = cups_.startDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) ==
             HTTP_STATUS_CONTINUE;
    if (ok) ok = cups_.writeRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    if (job > 0) {
        // The document is finished also after a failed write, so that the request ends.
        const bool finished = cups_.finishDocument(CUPS_HTTP_DEFAULT, name.c_str()) == IPP_STATUS_OK;
        ok = ok && finished;
        // Cancelling keeps a partly transferred job from staying in the queue.
        if (!ok) cups_.cancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    }
    if (ok) {
        answer.outcome = QueueAnswer::Outcome::sent;
    } else {
        answer.outcome = QueueAnswer::Outcome::refused;
        const char* reason = cups_.lastErrorString();
        answer.reason = reason ? reason : "";
    }
    return answer;
}

RawQueue& rawQueue() { return installed ? *installed : cupsQueue; }

// Only the pointer is kept and nothing here deletes it, so the caller must keep the queue alive
// until it is replaced.
RawQueue* setRawQueue(RawQueue* queue) { return std::exchange(installed, queue); }

std::string writeJobFile(const std::string& folder, const std::string& title, const std::string& bytes) {
    const QString dir = QString::fromStdString(folder);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        throw std::runtime_error("Não foi possível criar a pasta de impressão \"" + folder + "\".");
    const QString base =
        dir + "/" + fileStem(title) + "-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz");
    QString path = base + ".prn";
    // Two jobs with the same title in the same millisecond would share a name; the second gets
    // "-2" before the extension.
    for (int n = 2; QFileInfo::exists(path); ++n) path = base + "-" + QString::number(n) + ".prn";
    QSaveFile file(path);
    // commit() is reached only after every byte was accepted; without it QSaveFile discards the
    // temporary file and the final name never appears.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit();
    if (!written)
        throw std::runtime_error("Não foi possível gravar o arquivo de impressão \"" + path.toStdString() +
                                 "\": " + file.errorString().toStdString());
    return path.toStdString();
}

}  // namespace textprint
