/*
 * Checks the path of a text print job, from placing texts on a page grid, through the printer
 * bytes made from it, to the queue that takes them or the file that keeps them. The fixture's
 * printer is opened, written to and closed; closing is what hands the job over, so queue answers,
 * dialog replies and environment changes are set up before it. A recording queue stands in for the
 * real one in most output tests, and scripted dialogs answer the messages. The CUPS queue is
 * tested apart, through a table of fake library calls whose static state is reset before each
 * case.
 */
#include "platform/forms/Button.h"
#include "platform/forms/Form.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/textprint/RawQueue.h"
#include "platform/textprint/TextPage.h"
#include "platform/textprint/TextPreview.h"
#include "platform/textprint/TextPrinter.h"
#include "platform/textprint/internal/CupsQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using textprint::QueueAnswer;

// Installs itself as the process-wide queue for its own lifetime and puts back the one it
// replaced. A test therefore declares it as a local before Fechar, and nested instances unwind in
// the right order.
class FakeQueue : public textprint::RawQueue {
public:
    FakeQueue() : previous_(textprint::setRawQueue(this)) {}
    ~FakeQueue() override { textprint::setRawQueue(previous_); }
    // The job is recorded before the answer is given, so a refused job can still be compared with
    // the file that kept it. An empty destination is answered as "matricial", as if a default
    // printer had been picked.
    QueueAnswer send(const std::string& destination, const std::string& title, const std::string& bytes) override {
        jobs.push_back({destination, title, bytes});
        return {outcome, destination.empty() ? "matricial" : destination, reason};
    }
    struct Job {
        std::string destination, title, bytes;
    };
    std::vector<Job> jobs;
    QueueAnswer::Outcome outcome = QueueAnswer::Outcome::sent;
    std::string reason;

private:
    textprint::RawQueue* previous_;
};

std::string readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // The marker differs from the job bytes, so an unreadable file fails the comparison instead of
    // passing as an empty one.
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll().toStdString();
}

class TextPrinterTest : public testing::Test {
protected:
    void SetUp() override {
        forms::testing::ensureQtApplication();
        ASSERT_TRUE(folder.isValid());
        printer.setTamanhoQteLinhas(36);
        printer.setTamanhoQteColunas(140);
        printer.setTamanhoQteLPP(textprint::LinhasPorPolegada::Seis);
        printer.setFonteTamanhoPadrao(textprint::TamanhoFonte::S17cpp);
        printer.setTitulodoRelatorio("Conhecimentos");
        // A subfolder that is not created here, so keeping a job there also depends on the folder
        // being made.
        printer.setPrintFolder(folder.path().toStdString() + "/impressoes");
    }
    QTemporaryDir folder;
    textprint::TextPrinter printer;
};

using TextPages = TextPrinterTest;
using RawJobs = TextPrinterTest;
using JobOutput = TextPrinterTest;

TEST_F(TextPages, PlacesLeftAndRightTextsCutsAtThePageAndBlanksControlCodes) {
    printer.Abrir();
    printer.Imp(1, 1, "Inicio");
    printer.ImpD(2, 10, "1234,56", textprint::padrao);  // ends at column 10
    printer.ImpF(3, 137, "ABCDEFG", textprint::padrao);  // cut after column 140
    printer.ImpD(4, 3, "XYZW", textprint::padrao);  // cut before column 1
    printer.ImpF(5, 5, "A\r\nB\tC\x01", textprint::padrao);
    printer.ImpF(37, 1, "fora da página", textprint::padrao);  // past the last line
    printer.LinhaH(6, 3, 7);
    printer.ImpF(7, 1, "ação", textprint::padrao);
    const auto lines = textprint::pageLines(printer.job().geometry, printer.job().pages.at(0));
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0].substr(0, 7), "Inicio ");
    // Seven characters ending at column 10 start at column 4, which leaves three blanks before
    // them.
    EXPECT_EQ(lines[1].substr(0, 10), "   1234,56");
    EXPECT_EQ(lines[2].substr(136), "ABCD");
    // Four characters ending at column 3 would start at column 0, so the X falls off the page.
    EXPECT_EQ(lines[3].substr(0, 4), "YZW ");
    // Each control code becomes one blank and keeps its column: CR and LF give two, the tab one
    // and \x01 one.
    EXPECT_EQ(lines[4].substr(4, 8), "A  B C  ");
    // Both end columns are included: 3 to 7 is five dashes.
    EXPECT_EQ(lines[5].substr(0, 8), "  ----- ");
    EXPECT_EQ(lines[6].substr(0, 6), "ação");  // four characters, UTF-8
    EXPECT_EQ(printer.job().pages[0].texts.size(), 7u);
}

TEST_F(TextPages, PagesFollowNovapaginaAndAJobOpensOnce) {
    EXPECT_THROW(printer.Imp(1, 1, "x"), std::logic_error);
    printer.Abrir();
    EXPECT_THROW(printer.Abrir(), std::logic_error);
    printer.Imp(1, 1, "um");
    printer.Novapagina();
    printer.Imp(1, 1, "dois");
    ASSERT_EQ(printer.job().pages.size(), 2u);
    EXPECT_EQ(printer.job().pages[1].texts.at(0).text, "dois");
}

// Appends one value at a time, so zero bytes stay in the string, where a C string literal would
// end at the first one. Values above 127, such as 0xe7, become single bytes.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += char(v);
    return out;
}

TEST_F(RawJobs, AreExactBytesForSpacingPageLengthPitchAndPositions) {
    // The page length shows up in a single byte of the output, the one after ESC C; the rest must
    // be identical for both.
    for (int length : {36, 48}) {
        SCOPED_TRACE(length);
        textprint::TextJob job;
        job.geometry = {length, 140, 6, 17};
        textprint::TextPage first;
        first.texts.push_back(textprint::placeText(job.geometry, 2, 1, false, 17, "AB"));
        // Right text at 10 cpi ending at column 20: 20/17 in - 2/10 in = 58.6/60 in.
        first.texts.push_back(textprint::placeText(job.geometry, 2, 20, true, 10, "XY"));
        // Column 140: 139/17 in = 490.6/60 in, past one byte.
        first.texts.push_back(textprint::placeText(job.geometry, 3, 140, false, 17, "Z"));
        textprint::TextPage second;
        // Column 18 at 17 cpi starts 17/17 in from the left, which is 60/60 in and gives the
        // position bytes 60, 0. The two UTF-8 bytes of the letter leave as the single byte 0xe7.
        second.texts.push_back(textprint::placeText(job.geometry, 1, 18, false, 17, "\xc3\xa7"));  // ç
        job.pages = {first, second};
        // Each text carries its own pitch codes and an absolute position in 1/60 in, low byte
        // first: 58.6 rounds to 59, and 490.6 to 491, sent as 235, 1. Lines after a page's last
        // text are not padded out; the form feed ends the page.
        const std::string expected = bytes({27, '@', 27, '2', 27, 'C', length}) + "\r\n" +  // line 1 empty
                                     bytes({27, 'P', 15, 27, '$', 0, 0}) + "AB" + bytes({27, 'P', 18, 27, '$', 59, 0}) +
                                     "XY\r\n" + bytes({27, 'P', 15, 27, '$', 491 & 0xff, 491 >> 8}) + "Z\r\n\f" +  //
                                     bytes({27, 'P', 15, 27, '$', 60, 0, 0xe7}) + "\r\n\f";
        EXPECT_EQ(textprint::rawJob(job), expected);
    }
}

TEST_F(JobOutput, GoesRawToTheComponentsQueue) {
    FakeQueue queue;
    printer.setPrinter("EPSON_LX300");
    printer.Abrir();
    printer.Imp(1, 1, "A");
    printer.Fechar();
    ASSERT_EQ(queue.jobs.size(), 1u);
    EXPECT_EQ(queue.jobs[0].destination, "EPSON_LX300");
    EXPECT_EQ(queue.jobs[0].title, "Conhecimentos");
    // The job stays readable after Fechar, until which point it was open; several tests compare
    // against it this way.
    EXPECT_EQ(queue.jobs[0].bytes, textprint::rawJob(printer.job()));
    EXPECT_EQ(printer.lastJobFile(), "");
    EXPECT_FALSE(printer.isOpen());
}

TEST_F(JobOutput, WithoutADestinationIsKeptInAFileNamedToTheUser) {
    forms::testing::ScriptedUi ui;
    FakeQueue queue;
    queue.outcome = QueueAnswer::Outcome::noDestination;
    // Queued ahead of time, because the message appears inside Fechar and needs its answer ready.
    ui.answer(forms::mrOk);
    printer.Abrir();
    printer.Imp(1, 1, "A");
    printer.Fechar();
    const std::string file = printer.lastJobFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(readFile(file), queue.jobs.at(0).bytes);
    EXPECT_NE(ui.lastMessage().text.find(file), std::string::npos);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(printer.printFolder())).entryList(QDir::Files).size(), 1);
}

TEST_F(JobOutput, WithoutAPrintFolderIsKeptInTheUsersOwnDataFolder) {
    forms::testing::ScriptedUi ui;
    FakeQueue queue;
    queue.outcome = QueueAnswer::Outcome::noDestination;
    ui.answer(forms::mrOk);
    // The variable belongs to the whole process. A null value means it was unset, as opposed to
    // empty, so the restore below can tell the two apart, and it runs before the check.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folder.path().toUtf8() + "/dados");
    printer.setPrintFolder("");
    printer.Abrir();
    printer.Imp(1, 1, "A");
    printer.Fechar();
    if (previous.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", previous);
    const std::string expected = folder.path().toStdString() + "/dados/orvex/impressoes/";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(printer.lastJobFile().rfind(expected, 0), 0u) << printer.lastJobFile();
}

TEST_F(JobOutput, ARefusingQueueIsNamedWithTheFileThatKeptTheJob) {
    FakeQueue queue;
    queue.outcome = QueueAnswer::Outcome::refused;
    queue.reason = "Printer stopped";
    printer.setPrinter("LX300");
    printer.Abrir();
    printer.Imp(1, 1, "A");
    // A refusal surfaces as an exception, unlike a missing destination, which is told in a
    // message. The job is already in its file when the exception arrives, so the message can name
    // it.
    try {
        printer.Fechar();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"LX300\""), std::string::npos) << message;
        EXPECT_NE(message.find(printer.lastJobFile()), std::string::npos) << message;
    }
    EXPECT_EQ(readFile(printer.lastJobFile()), queue.jobs.at(0).bytes);
}

TEST_F(JobOutput, AJobWithoutTextSendsNothing) {
    FakeQueue queue;
    printer.Abrir();
    printer.Fechar();
    printer.Fechar();  // nothing open: nothing happens
    EXPECT_TRUE(queue.jobs.empty());
    // The empty job still counts as closed, while the second Fechar adds nothing.
    EXPECT_EQ(printer.closedJobs(), 1);
}

TEST_F(JobOutput, ThePreviewSendsOnlyWhenThePrintIsAskedFor) {
    forms::testing::ScriptedUi ui;
    FakeQueue queue;
    printer.setPreview(true);
    for (bool print : {false, true}) {
        // The handler runs while the preview is shown and presses one of its two buttons. The cast
        // relies on the form registered under this name being a TextPreview.
        ui.onModal("TextPreview", [print](forms::Form& form) {
            auto& preview = static_cast<textprint::TextPreview&>(form);
            (print ? preview.B_Imprimir() : preview.B_Fechar())->click();
        });
        printer.Abrir();
        printer.Imp(1, 1, "A");
        printer.Fechar();
        // The queue outlives both rounds, so the count is cumulative: 0 after closing the preview,
        // 1 after printing.
        EXPECT_EQ(queue.jobs.size(), print ? 1u : 0u);
    }
}

TEST_F(JobOutput, CupsWithoutAServerLeavesTheJobInAFile) {
    forms::testing::ScriptedUi ui;
    // Points the CUPS library at a socket path inside the temporary folder where nothing listens.
    // No FakeQueue is declared here, so the job goes through the queue installed by default.
    setenv("CUPS_SERVER", (folder.path() + "/no-cups.sock").toLocal8Bit().constData(), 1);
    ui.answer(forms::mrOk);
    printer.Abrir();
    printer.Imp(1, 1, "A");
    printer.Fechar();
    unsetenv("CUPS_SERVER");
    EXPECT_EQ(readFile(printer.lastJobFile()), textprint::rawJob(printer.job()));
}

TEST_F(JobOutput, ThePreviewDrawsThePages) {
    printer.Abrir();
    printer.Imp(1, 1, "Pagina um");
    printer.Novapagina();
    printer.ImpF(2, 5, "Pagina dois", textprint::normal);
    auto* preview = forms::Form::create<textprint::TextPreview>(nullptr);
    preview->setJob(printer.job());
    // With the variable set, the picture outlives the test in that folder; otherwise it goes away
    // with the temporary folder.
    const char* screens = std::getenv("ORVEX_SCREENS");
    const std::string path = (screens ? std::string(screens) : folder.path().toStdString()) + "/TextPreview.png";
    EXPECT_NO_THROW(forms::renderToPng(*preview, path));
    forms::Component::destroy(preview);
}

// A print server standing in for CUPS: one queue "LX300", the default.
struct FakeCups {
    // The call table holds plain function pointers with no context argument, so what the calls
    // record and answer has to be static. Values left by one case would reach the next, hence
    // reset().
    static inline cups_dest_t dests[1];
    static inline std::string format, written, cancelled;
    static inline int jobId = 7;
    static inline ipp_status_t finish = IPP_STATUS_OK;

    static void reset() {
        dests[0] = cups_dest_t{};
        // The field is a non-const char pointer. The literal is neither written nor freed, as
        // freeDests does nothing.
        dests[0].name = const_cast<char*>("LX300");
        dests[0].is_default = 1;
        format = written = cancelled = "";
        jobId = 7;
        finish = IPP_STATUS_OK;
    }
    static int getDests2(http_t*, cups_dest_t** out) {
        *out = dests;
        return 1;
    }
    static cups_dest_t* getDest(const char* name, const char*, int count, cups_dest_t* list) {
        // A null name selects the default queue; an empty but non-null name would match nothing.
        for (int i = 0; i < count; ++i)
            if (name ? std::string(name) == list[i].name : list[i].is_default != 0) return &list[i];
        return nullptr;
    }
    static void freeDests(int, cups_dest_t*) {}
    static int createJob(http_t*, const char*, const char*, int, cups_option_t*) { return jobId; }
    static http_status_t startDocument(http_t*, const char*, int, const char*, const char* f, int last) {
        format = f;
        // Succeeds only when the document is declared the last one, which holds the queue to one
        // document per job.
        return last ? HTTP_STATUS_CONTINUE : HTTP_STATUS_ERROR;
    }
    static http_status_t writeRequestData(http_t*, const char* data, size_t size) {
        written.append(data, size);
        return HTTP_STATUS_CONTINUE;
    }
    static ipp_status_t finishDocument(http_t*, const char*) { return finish; }
    static ipp_status_t cancelJob2(http_t*, const char* name, int, int) {
        cancelled = name;
        return IPP_STATUS_OK;
    }
    static const char* lastErrorString() { return "Printer paused"; }
    static inline const textprint::CupsCalls calls{getDests2,      getDest,       freeDests,
                                                   createJob,      startDocument, writeRequestData,
                                                   finishDocument, cancelJob2,    lastErrorString};
};

TEST(CupsQueue, SendsTheBytesRawToTheNamedOrDefaultQueue) {
    textprint::CupsQueue queue(FakeCups::calls);
    // Seven bytes with ESC and a form feed among them, to show that nothing is translated on the
    // way.
    const std::string bytes("\x1b@AB\r\n\f", 7);
    for (const std::string name : {"LX300", ""}) {
        FakeCups::reset();
        const QueueAnswer answer = queue.send(name, "Conhecimentos", bytes);
        EXPECT_EQ(answer.outcome, QueueAnswer::Outcome::sent);
        EXPECT_EQ(answer.destination, "LX300");
        EXPECT_EQ(FakeCups::format, CUPS_FORMAT_RAW);
        EXPECT_EQ(FakeCups::written, bytes);
        EXPECT_EQ(FakeCups::cancelled, "");
    }
}

TEST(CupsQueue, AnUnknownQueueOrARefusalIsReported) {
    textprint::CupsQueue queue(FakeCups::calls);
    FakeCups::reset();
    EXPECT_EQ(queue.send("OUTRA", "t", "x").outcome, QueueAnswer::Outcome::noDestination);
    FakeCups::reset();
    // CUPS reports a failed job creation as id 0. The refusal must come before any data is
    // written, and its reason is the library's last error text.
    FakeCups::jobId = 0;
    QueueAnswer answer = queue.send("LX300", "t", "x");
    EXPECT_EQ(answer.outcome, QueueAnswer::Outcome::refused);
    EXPECT_EQ(answer.reason, "Printer paused");
    EXPECT_EQ(FakeCups::written, "");
    FakeCups::reset();
    // Here the job exists and its data has been written when the finish fails, so it has to be
    // cancelled on its queue as well as reported.
    FakeCups::finish = IPP_STATUS_ERROR_NOT_POSSIBLE;
    answer = queue.send("LX300", "t", "x");
    EXPECT_EQ(answer.outcome, QueueAnswer::Outcome::refused);
    EXPECT_EQ(FakeCups::cancelled, "LX300");
}

}  // namespace
