#pragma once
// The dot-matrix print component: a job of text pages with a fixed
// geometry, previewed on screen when asked, then sent raw to a print queue,
// or kept in a file of the print folder when no queue takes it.
#include "platform/textprint/PrintComponent.h"
#include "platform/textprint/TextPage.h"

#include <string>

namespace textprint {

class TextPrinter : public PrintComponent {
public:
    int TamanhoQteLinhas() const override { return geometry_.lines; }
    void setTamanhoQteLinhas(int lines) override { geometry_.lines = lines; }
    int TamanhoQteColunas() const override { return geometry_.columns; }
    void setTamanhoQteColunas(int columns) override { geometry_.columns = columns; }
    LinhasPorPolegada TamanhoQteLPP() const override { return LinhasPorPolegada(geometry_.linesPerInch); }
    void setTamanhoQteLPP(LinhasPorPolegada lpp) override { geometry_.linesPerInch = int(lpp); }
    TamanhoFonte FonteTamanhoPadrao() const override { return TamanhoFonte(geometry_.charactersPerInch); }
    void setFonteTamanhoPadrao(TamanhoFonte pitch) override { geometry_.charactersPerInch = int(pitch); }
    std::string TitulodoRelatorio() const override { return title_; }
    void setTitulodoRelatorio(const std::string& title) override { title_ = title; }

    void Abrir() override;
    void Novapagina() override;
    void Imp(int line, int column, const std::string& text) override { ImpF(line, column, text, padrao); }
    void ImpF(int line, int column, const std::string& text, FontSet font) override;
    void ImpD(int line, int column, const std::string& text, FontSet font) override;
    void LinhaH(int line, int fromColumn, int toColumn) override;
    // A job without any text is not sent: no blank form is fed.
    void Fechar() override;

    // The preview option: Fechar shows the pages first, and sends them only
    // when the user asks for the print there.
    bool preview() const { return preview_; }
    void setPreview(bool on) { preview_ = on; }
    // The print queue; empty: the printing system's default.
    const std::string& printer() const { return printer_; }
    void setPrinter(const std::string& name) { printer_ = name; }
    // Where a job goes when no queue takes it (empty: the user's data folder's orvex/impressoes, never a folder shared
    // with other users).
    const std::string& printFolder() const { return printFolder_; }
    void setPrintFolder(const std::string& folder) { printFolder_ = folder; }

    bool isOpen() const { return open_; }
    // The job being made, or the last one closed.
    const TextJob& job() const { return job_; }
    // How many jobs were closed; the file that kept the last one ("" when none).
    int closedJobs() const { return closedJobs_; }
    // How many jobs went out: taken by a queue, or kept in a file when the
    // printing system knew no queue (a refused job does not count).
    int sentJobs() const { return sentJobs_; }
    const std::string& lastJobFile() const { return lastJobFile_; }

    // The pitch of a font set under the current default.
    int pitchOf(FontSet font) const;

private:
    void place(int line, int column, bool right, const std::string& text, FontSet font);
    void send();

    PageGeometry geometry_;
    std::string title_;
    bool preview_ = false;
    std::string printer_;
    std::string printFolder_;
    bool open_ = false;
    TextJob job_;
    int closedJobs_ = 0;
    int sentJobs_ = 0;
    std::string lastJobFile_;
};

}  // namespace textprint
