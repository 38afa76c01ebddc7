#pragma once
// The dot-matrix print component as its callers see it: page geometry, a job
// opened, texts placed at a line and a column, pages and the job closed.
// Header only and all virtual, so that a program and a library that each
// link their own copy of this layer can hand a component across.
#include <cstdint>
#include <string>

namespace textprint {

// Lines per inch of the page.
enum class LinhasPorPolegada { Seis = 6, Oito = 8 };
// The default pitch: columns are counted in it.
enum class TamanhoFonte { S10cpp = 10, S17cpp = 17 };

// A text's font: a set of font kinds; empty is the default pitch.
using FontSet = std::uint32_t;
inline constexpr FontSet padrao = 0;
inline constexpr FontSet normal = 1u << 0;  // 10 characters per inch
inline constexpr FontSet comp17 = 1u << 1;  // 17 characters per inch

class PrintComponent {
public:
    virtual ~PrintComponent() = default;

    virtual int TamanhoQteLinhas() const = 0;
    virtual void setTamanhoQteLinhas(int lines) = 0;
    virtual int TamanhoQteColunas() const = 0;
    virtual void setTamanhoQteColunas(int columns) = 0;
    virtual LinhasPorPolegada TamanhoQteLPP() const = 0;
    virtual void setTamanhoQteLPP(LinhasPorPolegada lpp) = 0;
    virtual TamanhoFonte FonteTamanhoPadrao() const = 0;
    virtual void setFonteTamanhoPadrao(TamanhoFonte pitch) = 0;
    virtual std::string TitulodoRelatorio() const = 0;
    virtual void setTitulodoRelatorio(const std::string& title) = 0;

    // Opens a job on its first page; std::logic_error when one is open.
    virtual void Abrir() = 0;
    // Starts a new page.
    virtual void Novapagina() = 0;
    // A text beginning at the column (1-based, in the default pitch).
    virtual void Imp(int line, int column, const std::string& text) = 0;
    virtual void ImpF(int line, int column, const std::string& text, FontSet font) = 0;
    // A text right-aligned to end at the column.
    virtual void ImpD(int line, int column, const std::string& text, FontSet font) = 0;
    // A horizontal line on the line, from one column to another.
    virtual void LinhaH(int line, int fromColumn, int toColumn) = 0;
    // Closes the job: preview when that option is on, then the printer.
    // Does nothing when no job is open.
    virtual void Fechar() = 0;
};

}  // namespace textprint
