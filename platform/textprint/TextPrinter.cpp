/*
 * Collects texts into the pages of one job at a time, then renders and delivers it. Abrir starts
 * the job with a copy of the settings, the placing calls all go through place onto the last page,
 * and Fechar ends it, with the preview in between when that is on. Delivery tries the print queue
 * first and falls back to a file.
 */
#include "platform/textprint/TextPrinter.h"

#include "platform/forms/DialogService.h"
#include "platform/textprint/RawQueue.h"
#include "platform/textprint/TextPreview.h"

#include <QStandardPaths>

#include <stdexcept>

namespace textprint {

void TextPrinter::Abrir() {
    if (open_) throw std::logic_error("A print job is already open");
    // The job takes its own copy of geometry and title, so a page size, line spacing or title set
    // from here on waits for the next job.
    job_ = TextJob{geometry_, title_, {TextPage{}}};
    lastJobFile_.clear();
    open_ = true;
}

void TextPrinter::Novapagina() {
    if (!open_) throw std::logic_error("No print job is open");
    job_.pages.emplace_back();
}

int TextPrinter::pitchOf(FontSet font) const {
    // When both kinds are in the set, the condensed pitch wins.
    if (font & comp17) return 17;
    if (font & normal) return 10;
    return geometry_.charactersPerInch;
}

void TextPrinter::place(int line, int column, bool right, const std::string& text, FontSet font) {
    if (!open_) throw std::logic_error("No print job is open");
    PlacedText placed = placeText(job_.geometry, line, column, right, pitchOf(font), text);
    // Texts cut away entirely are not stored, so a page with any entry has something to print;
    // Fechar relies on this.
    if (!placed.text.empty()) job_.pages.back().texts.push_back(std::move(placed));
}

void TextPrinter::ImpF(int line, int column, const std::string& text, FontSet font) {
    place(line, column, false, text, font);
}

void TextPrinter::ImpD(int line, int column, const std::string& text, FontSet font) {
    place(line, column, true, text, font);
}

void TextPrinter::LinhaH(int line, int fromColumn, int toColumn) {
    // Columns 5 to 8 give 4 dashes. A reversed range must stop here, since 5 to 3 would turn -1
    // into a huge unsigned length.
    if (toColumn < fromColumn) return;
    place(line, fromColumn, false, std::string(std::size_t(toColumn - fromColumn + 1), '-'), padrao);
}

void TextPrinter::Fechar() {
    if (!open_) return;
    // The job counts as closed before anything can fail, so after an exception from the preview or
    // the delivery a new one can still be opened. Empty and declined jobs are counted too.
    open_ = false;
    ++closedJobs_;
    bool anyText = false;
    for (const TextPage& page : job_.pages) anyText = anyText || !page.texts.empty();
    if (!anyText) return;
    if (preview_) {
        TextPreview* window = forms::Form::create<TextPreview>(nullptr);
        bool print = false;
        // The window is created without an owner, so it is destroyed here on both paths.
        try {
            print = window->preview(job_);
        } catch (...) {
            forms::Component::destroy(window);
            throw;
        }
        forms::Component::destroy(window);
        if (!print) return;
    }
    send();
}

void TextPrinter::send() {
    const std::string bytes = rawJob(job_);
    const QueueAnswer answer = rawQueue().send(printer_, job_.title, bytes);
    if (answer.outcome == QueueAnswer::Outcome::sent) {
        ++sentJobs_;
        return;
    }
    const std::string folder =
        printFolder_.empty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/orvex/impressoes"
            : printFolder_;
    // The file is written before either failure is reported, so that the message can name it. If
    // writing fails, that exception leaves instead and the job is not counted as sent.
    lastJobFile_ = writeJobFile(folder, job_.title, bytes);
    const std::string queue = answer.destination.empty() ? "padrão" : "\"" + answer.destination + "\"";
    if (answer.outcome == QueueAnswer::Outcome::noDestination) {
        ++sentJobs_;
        forms::showMessage("A impressora " + queue +
                           " não foi encontrada no sistema de impressão. A impressão foi gravada no arquivo \"" +
                           lastJobFile_ + "\".");
        return;
    }
    // A refusal is thrown to the caller, while a missing queue only shows a message and counts as
    // sent.
    throw std::runtime_error("A impressora " + queue + " recusou a impressão" +
                             (answer.reason.empty() ? std::string() : " (" + answer.reason + ")") +
                             ". A impressão foi gravada no arquivo \"" + lastJobFile_ + "\".");
}

}  // namespace textprint
