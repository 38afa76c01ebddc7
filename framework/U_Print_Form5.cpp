/*
 * Runs a print window's view and print buttons through a guard against nested clicks, shows
 * reports in a preview window, and exports datasets and reports to spreadsheet or PDF files.
 * FormCreate replaces the two buttons' handlers with wrappers that call the stored ones through
 * guarded. The file exports first ask about overwriting, then write to a pending file and commit
 * it only once the writing has finished. exportar_excel derives each cell's type from its text,
 * while exportar_excel2 goes by the field's type. exportar_relatorio hands the dataset and the
 * report to a separate export window.
 */
#include "framework/U_Print_Form5.h"

#include "framework/EnterKey.h"
#include "framework/FormEvents.h"
#include "framework/Pictures.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/export/PendingFile.h"
#include "platform/export/SheetWriter.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/PrintDialog.h"
#include "platform/forms/ScriptError.h"
#include "platform/i18n/Translator.h"
#include "platform/report/Report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kExportado = "Relatório exportado com sucesso";
constexpr const char* kDateFormat = "dd/mm/yyyy";
constexpr const char* kDateTimeFormat = "dd/mm/yyyy hh:mm:ss";
constexpr double kDefaultWidth = 8.43;

bool digit(char c) { return c >= '0' && c <= '9'; }

// Picks the format by extension, ignoring case: "a.XLS" gives xls. Every other extension, or none,
// gives xlsx.
exporting::SpreadsheetFormat formatFor(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xls" ? exporting::SpreadsheetFormat::xls : exporting::SpreadsheetFormat::xlsx;
}

// A number in the library's format (decimal comma, no thousands points) that
// is written back exactly as it reads: no leading zero, no trailing zero
// after the comma, no "-0", at most 15 significant digits. Codes with leading
// zeros, tax numbers and long keys therefore stay texts with every digit.
std::optional<double> exactNumber(const std::string& text) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    const std::size_t intStart = at;
    while (at < text.size() && digit(text[at])) ++at;
    const std::string whole = text.substr(intStart, at - intStart);
    // "007" is refused here because writing the number back would lose its zeros; a single "0", as
    // in "0,5", passes.
    if (whole.empty() || (whole.size() > 1 && whole[0] == '0')) return std::nullopt;
    std::string fraction;
    if (at < text.size() && text[at] == ',') {
        const std::size_t fracStart = ++at;
        while (at < text.size() && digit(text[at])) ++at;
        fraction = text.substr(fracStart, at - fracStart);
        // Refuses "5," and "1,50", which would come back as "5" and "1,5".
        if (fraction.empty() || fraction.back() == '0') return std::nullopt;
    }
    // Anything left over, such as a letter, a second comma or a thousands point, makes the whole
    // text no number.
    if (at != text.size()) return std::nullopt;
    std::string digits = whole + fraction;
    // Leading zeros do not count towards the 15 digits: "0,05" gives the digits "005", of which
    // one is significant.
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) {
        if (negative) return std::nullopt;  // "-0" is written back as "0"
        return 0.0;
    }
    if (digits.size() - firstSignificant > 15) return std::nullopt;
    // Rebuilt with a point because std::from_chars takes no decimal comma, whatever the locale:
    // "-12,5" becomes "-12.5".
    const std::string plain = (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

// Reads a run of 1 to `most` digits.
bool readNumber(const std::string& text, std::size_t& at, int most, int& out) {
    // Advances `at` past the digits read and leaves it in place when there are none. Digits beyond
    // `most` stay unread for the caller's next check to refuse; the callers ask for at most 4, so
    // `out` cannot overflow.
    const std::size_t start = at;
    out = 0;
    while (at < text.size() && digit(text[at]) && static_cast<int>(at - start) < most)
        out = out * 10 + (text[at++] - '0');
    return at > start;
}

// A date in the library's format, d/m/yyyy with an optional time h:nn[:ss];
// the serial day (fraction: time of day).
std::optional<double> dateValue(const std::string& text) {
    std::size_t at = 0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The tests run left to right, so the bounds check comes before the character is read and `at`
    // steps past the slash only then.
    if (!readNumber(text, at, 2, day) || at >= text.size() || text[at++] != '/') return std::nullopt;
    if (!readNumber(text, at, 2, month) || at >= text.size() || text[at++] != '/') return std::nullopt;
    const std::size_t yearStart = at;
    // Exactly four digits: "1/2/24" fails here, and in "1/2/20245" the fifth digit fails the test
    // for a space below.
    if (!readNumber(text, at, 4, year) || at - yearStart != 4) return std::nullopt;
    if (at < text.size()) {
        if (text[at++] != ' ') return std::nullopt;
        if (!readNumber(text, at, 2, hour) || at >= text.size() || text[at++] != ':') return std::nullopt;
        if (!readNumber(text, at, 2, minute)) return std::nullopt;
        // Seconds may be missing, but a colon without digits after it refuses the text.
        if (at < text.size() && (text[at++] != ':' || !readNumber(text, at, 2, second))) return std::nullopt;
        if (at != text.size()) return std::nullopt;
    }
    // The day has no upper limit here; the round trip through civilDate below refuses a day its
    // month does not have, 45/01 as well as 31/04.
    if (month < 1 || month > 12 || day < 1 || year < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::int64_t days = db::dayNumber(year, month, day);
    int y = 0, m = 0, d = 0;
    db::civilDate(days, y, m, d);
    if (y != year || m != month || d != day) return std::nullopt;  // 31/02 and the like
    // The time becomes a fraction of the day: 18:00:00 is 64800 seconds, and 64800 / 86400 adds
    // 0.75.
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// Counts characters rather than bytes by skipping UTF-8 continuation bytes, so "Relatório" counts
// 9 although it takes 10 bytes. Column widths rest on this.
std::size_t textLength(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A field's text as the library shows it: numbers with 15 significant digits
// and the decimal comma, everything else as its display text.
std::string cellText(const db::Field& field) {
    const db::DataType type = field.dataType();
    // A field with its own text handler keeps that handler's text, even when it is numeric.
    if (field.onGetText ||
        (type != db::DataType::Float && type != db::DataType::Currency && type != db::DataType::Integer))
        return field.displayText();
    if (type == db::DataType::Integer) return std::to_string(field.asInteger());
    char buffer[40];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 reads "0,3" after the replacement below. The
    // comma is what exactNumber expects.
    std::snprintf(buffer, sizeof buffer, "%.15g", field.asFloat());
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// One cell held in memory between reading and writing. `value` counts only for number and date;
// the text is kept for these too, as the column width is measured from it.
struct Cell {
    enum class Kind { empty, text, number, date } kind = Kind::empty;
    std::string text;
    double value = 0;
};

std::string failure(const std::string& path, const std::exception& e) {
    return "Não foi possível gravar o arquivo \"" + path + "\": " + e.what() + ".";
}

// Always throws. The exports' handlers put its message after the file name through failure.
void tooMany(const char* what, int limit, long long count) {
    throw exporting::ExportError("o formato comporta no máximo " + std::to_string(limit) + " " + what + " e há " +
                                 std::to_string(count));
}

// exportar_excel's workbook: cells read from the records' texts.
void writeTextSheet(db::Dataset& q, const std::string& path, int totalColumns) {
    // Zero or a negative count means all fields; a count above the number of fields is cut to it.
    const int columns = totalColumns > 0 ? std::min(totalColumns, q.fieldCount()) : q.fieldCount();
    std::vector<std::vector<Cell>> rows;
    // All records are read into memory before the file is opened, since widths and date formats
    // depend on every row. The dataset is left at its end.
    q.first();
    while (!q.eof()) {
        std::vector<Cell> row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const db::Field& field = q.field(c);
            Cell& cell = row[static_cast<std::size_t>(c)];
            if (field.isNull()) {
                cell.kind = Cell::Kind::text;  // an empty text
                continue;
            }
            cell.text = cellText(field);
            // The test looks at the text, not the field type, so a text field holding "123"
            // becomes a number and one holding "01/02/2024" a date. The two forms cannot overlap,
            // because a date needs slashes.
            if (const auto number = exactNumber(cell.text)) {
                cell.kind = Cell::Kind::number;
                cell.value = *number;
            } else if (const auto date = dateValue(cell.text)) {
                cell.kind = Cell::Kind::date;
                cell.value = *date;
            } else {
                cell.kind = Cell::Kind::text;
            }
        }
        rows.push_back(std::move(row));
        q.next();
    }

    std::vector<exporting::SheetColumn> sheetColumns;
    if (!rows.empty()) {
        // The header goes in with the first record: an empty query leaves the sheet empty.
        for (int c = 0; c < columns; ++c) {
            exporting::SheetColumn column;
            column.caption = q.field(c).displayLabel();
            const double header = static_cast<double>(textLength(column.caption));
            // The width only grows. If a column starts at 10, a caption of 12 characters makes it
            // 15, a text of 20 then makes it 25, and a later one of 22 changes nothing.
            if (column.width < header) column.width = header + 3;
            bool dates = false;
            for (const auto& row : rows) {
                const Cell& cell = row[static_cast<std::size_t>(c)];
                const double length = static_cast<double>(textLength(cell.text));
                if (!cell.text.empty() && column.width < length) column.width = length + 5;
                dates = dates || cell.kind == Cell::Kind::date;
            }
            // A single date cell is enough to give the column both formats, the second for values
            // with a time.
            if (dates) {
                column.format = kDateFormat;
                column.timeFormat = kDateTimeFormat;
            }
            sheetColumns.push_back(std::move(column));
        }
    }

    // The writer works on the pending path, and the inner block destroys it before the commit. An
    // exception on the way skips the commit.
    exporting::PendingFile pending(path);
    {
        auto writer = exporting::makeSheetWriter(formatFor(path), pending.path(), "Plan1");
        // The header takes a row of its own: with a limit of 100 rows, 99 records fit. The check
        // comes before anything is written.
        if (static_cast<long long>(rows.size()) + 1 > writer->maxRows())
            tooMany("linhas", writer->maxRows(), static_cast<long long>(rows.size()) + 1);
        if (static_cast<int>(sheetColumns.size()) > writer->maxColumns())
            tooMany("colunas", writer->maxColumns(), static_cast<long long>(sheetColumns.size()));
        writer->setColumns(sheetColumns);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Row 0 belongs to the captions, so record 0 goes to row 1.
            const int row = static_cast<int>(r) + 1;
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const Cell& cell = rows[r][c];
                const int column = static_cast<int>(c);
                switch (cell.kind) {
                case Cell::Kind::number: writer->writeNumber(row, column, cell.value); break;
                case Cell::Kind::date: writer->writeDate(row, column, cell.value); break;
                case Cell::Kind::text: writer->writeText(row, column, cell.text); break;
                case Cell::Kind::empty: break;
                }
            }
        }
        writer->finish();
    }
    pending.commit();
}

// exportar_excel2's workbook: cells by field type, a sheet "Relatório" and an
// empty second sheet.
void writeTypedSheet(db::Dataset& q, const std::string& path) {
    // The captions are set whether or not there are records, so an empty query still gives a
    // header row, unlike writeTextSheet.
    std::vector<exporting::SheetColumn> columns;
    for (const db::Field* field : q.fields()) {
        exporting::SheetColumn column;
        column.caption = field->displayLabel();
        if (field->dataType() == db::DataType::Date || field->dataType() == db::DataType::DateTime) {
            column.format = kDateFormat;
            column.timeFormat = kDateTimeFormat;
        }
        columns.push_back(std::move(column));
    }
    exporting::PendingFile pending(path);
    {
        auto writer = exporting::makeSheetWriter(formatFor(path), pending.path(), "Relatório");
        if (static_cast<int>(columns.size()) > writer->maxColumns())
            tooMany("colunas", writer->maxColumns(), static_cast<long long>(columns.size()));
        writer->setColumns(columns);
        int row = 0;
        q.first();
        while (!q.eof()) {
            // Records are written as they are read, so the limit is checked on the way. Rows count
            // from 0 with the header in row 0: with a limit of 100 the last usable index is 99,
            // and reaching 100 throws.
            if (++row >= writer->maxRows()) tooMany("linhas", writer->maxRows(), row + 1LL);
            for (int c = 0; c < q.fieldCount(); ++c) {
                const db::Field& field = q.field(c);
                // A null leaves its cell unwritten, where writeTextSheet writes an empty text.
                if (field.isNull()) continue;
                switch (field.dataType()) {
                case db::DataType::Float: writer->writeNumber(row, c, field.asFloat()); break;
                case db::DataType::Date:
                case db::DataType::DateTime: writer->writeDate(row, c, field.asDateTime().days); break;
                case db::DataType::Integer: {
                    const std::int64_t v = field.asInteger();
                    // Integers outside the 32-bit range, such as 3000000000, are written as their
                    // display text instead of as a number.
                    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
                        writer->writeNumber(row, c, static_cast<double>(v));
                    else writer->writeText(row, c, field.displayText());
                    break;
                }
                default: writer->writeText(row, c, field.displayText()); break;
                }
            }
            q.next();
        }
        // Added once the rows of the first sheet are complete and before finish closes the
        // workbook.
        writer->addEmptySheet("Plan2");
        writer->finish();
    }
    pending.commit();
}

void informa(const std::string& text) { forms::messageDlg(text, forms::MsgKind::information, {forms::MsgButton::ok}); }

}  // namespace

TF_Print_Form5* F_Print_Form5 = nullptr;

// True means the caller may write. A path whose state cannot be read counts as not existing, so no
// question is asked and the problem shows up when the file is written. Any answer but yes counts
// as a refusal.
bool confirmaSobrescrever(const std::string& caminho) {
    std::error_code error;
    if (!std::filesystem::exists(caminho, error)) return true;
    return forms::messageDlg(
               std::string("O Arquivo informado já existe. ") + kCrLf + "Deseja sobrescrever o arquivo existente?",
               forms::MsgKind::warning, {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrYes;
}

TF_Print_Form5::TF_Print_Form5(forms::Component* owner, std::string name) : TF_Global_Form5(owner, std::move(name)) {
    setCaption("Relatorio");
    setBorderStyle(forms::BorderStyle::single);
    // Lets the form see key presses before the focused control, which FormKeyPress relies on to
    // handle Enter for the whole window.
    setKeyPreview(true);
    setPosition(forms::FormPosition::screenCenter);
    PrintDialog1 = new forms::PrintDialog(this, "PrintDialog1");

    const auto button = [this](const char* buttonName, const char* caption, const char* hint, const QImage& glyph,
                               forms::Align align) {
        auto* b = new forms::SpeedButton(this, ToolBar1, buttonName, caption);
        b->setHint(hint);
        if (!glyph.isNull()) b->setGlyph(glyph);
        b->setGlyphLayout(forms::GlyphLayout::top);
        b->setBounds(0, 0, 70, ToolBar1->height());
        b->setAlign(align);
        return b;
    };
    B_Visualiza =
        button("B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", previewGlyph(20), forms::Align::left);
    B_Imprime = button("B_Imprime", "&Imprime", "Imprimir o relatório", printerGlyph(20), forms::Align::left);
    B_Exportar = button("B_Exportar", "E&xportar", "", saveGlyph(20), forms::Align::left);
    // This button and B_Envia start hidden and get no click handler in this constructor.
    B_Exportar->setVisible(false);
    B_Envia = button("B_Envia", "&Envia", "Enviar E-mail", QImage(), forms::Align::left);
    B_Envia->setVisible(false);
    B_Sair = button("B_Sair", "&Sair", "Fechar a janela", exitGlyph(20), forms::Align::right);

    siLang_F_Print_Form5 = new i18n::Translator(this, "siLang_F_Print_Form5", i18n::mainDispatcher());
    i18n::Translator& t = *siLang_F_Print_Form5;
    // The texts stand in the order Portuguese, Spanish, English; new entries must keep it.
    t.addProperty("", "Caption", {"Relatorio", "Informe", "Report"});
    t.addProperty("B_Visualiza", "Caption", {"&Visualiza", "&Visualiza", "&Preview"});
    t.addProperty("B_Visualiza", "Hint",
                  {"Exibir o relatório em vídeo", "Exhibir el informe en vídeo", "Show the report on screen"});
    t.addProperty("B_Imprime", "Caption", {"&Imprime", "&Imprime", "&Print"});
    t.addProperty("B_Imprime", "Hint", {"Imprimir o relatório", "Imprimir el informe", "Print the report"});
    t.addProperty("B_Exportar", "Caption", {"E&xportar", "E&xportar", "E&xport"});
    t.addProperty("B_Envia", "Caption", {"&Envia", "&Envía", "&Send"});
    t.addProperty("B_Envia", "Hint", {"Enviar E-mail", "Enviar E-mail", "Send e-mail"});
    t.addProperty("B_Sair", "Caption", {"&Sair", "&Salir", "&Exit"});
    t.addProperty("B_Sair", "Hint", {"Fechar a janela", "Cerrar la ventana", "Close the window"});

    // These must be set before FormCreate runs, because it stores whatever handlers the buttons
    // hold at that moment.
    B_Visualiza->onClick = [this](forms::Component* sender) { B_VisualizaClick(sender); };
    B_Imprime->onClick = [this](forms::Component* sender) { B_ImprimeClick(sender); };
    B_Sair->onClick = [this](forms::Component* sender) { B_SairClick(sender); };
    connectFormEvents(*this);
}

// Stores the buttons' current handlers and puts the guarded wrappers in their place. A handler
// assigned to a button later bypasses the guard. It must run only once: a second run would store
// the wrapper itself, whose nested call guarded then drops, so the real handler would never be
// reached.
void TF_Print_Form5::FormCreate(forms::Component*) {
    forms::application().processMessages();
    EventoVisualizaFilho = B_Visualiza->onClick;
    EventoImprimeFilho = B_Imprime->onClick;
    B_Visualiza->onClick = [this](forms::Component* sender) { ExecutaEventoVisualiza(sender); };
    B_Imprime->onClick = [this](forms::Component* sender) { ExecutaEventoImprime(sender); };
}

void TF_Print_Form5::FormShow(forms::Component*) {}
void TF_Print_Form5::FormDestroy(forms::Component*) {}
void TF_Print_Form5::FormKeyPress(forms::Component*, char16_t& key) { moveOnEnter(*this, key, true); }
void TF_Print_Form5::B_SairClick(forms::Component*) { close(); }
void TF_Print_Form5::ToolButton6Click(forms::Component*) { close(); }
void TF_Print_Form5::B_ConfiguraClick(forms::Component*) { PrintDialog1->setup(); }
void TF_Print_Form5::B_VisualizaClick(forms::Component*) {}
void TF_Print_Form5::B_ImprimeClick(forms::Component*) {}

// Runs a button's handler unless one is still running. The flag is shared, so a print click during
// a running preview is dropped too, for instance while the handler shows a modal window.
void TF_Print_Form5::guarded(const forms::NotifyEvent& handler, forms::Component* sender) {
    // Takes the focus off the current control before the handler starts, and does so even for a
    // click that is then dropped.
    setActiveControl(nullptr);
    if (BotaoClicado) return;
    BotaoClicado = true;
    // Clears the flag when the handler throws as well; otherwise both buttons would stay dead.
    core::ScopeGuard clear([this] { BotaoClicado = false; });
    if (handler) handler(sender);
}

void TF_Print_Form5::ExecutaEventoVisualiza(forms::Component* sender) { guarded(EventoVisualizaFilho, sender); }
void TF_Print_Form5::ExecutaEventoImprime(forms::Component* sender) { guarded(EventoImprimeFilho, sender); }

// Publishes the window through F_Preview while it is open, unlike VisualizaRelatorio. The call
// returns when the preview is closed.
void TF_Print_Form5::Preview(forms::Component*, report::Report& Report) {
    F_Preview = forms::Form::create<TF_Preview>(&forms::application());
    core::ScopeGuard release([] {
        TF_Preview* preview = F_Preview;
        // The global is cleared before the window is destroyed, so it never points to a released
        // window.
        F_Preview = nullptr;
        forms::Component::destroy(preview);
    });
    F_Preview->Execute(Report);
}

// Returns silently when overwriting is refused. A failure while writing is thrown again with the
// file name in its message, so the caller has to handle it.
void TF_Print_Form5::exportar_excel(db::Dataset& Q_Registro, const std::string& caminho, int NumeroTotalColunas) {
    if (!confirmaSobrescrever(caminho)) return;
    {
        // The block ends the wait cursor before the success message is shown.
        forms::HourGlass wait;
        try {
            writeTextSheet(Q_Registro, caminho, NumeroTotalColunas);
        } catch (const std::exception& e) {
            throw std::runtime_error(failure(caminho, e));
        }
    }
    informa(kExportado);
}

// Unlike exportar_excel, an ordinary failure is shown in a message and the method returns
// normally, so the caller cannot tell it from success.
void TF_Print_Form5::exportar_excel2(db::Dataset& Q_Registro, const std::string& caminho) {
    if (!confirmaSobrescrever(caminho)) return;
    try {
        {
            forms::HourGlass wait;
            writeTypedSheet(Q_Registro, caminho);
        }
        if (forms::dialogService().messageBox(
                std::string("Exportação concluída! ") + kCrLf + "Deseja visualizar a planilha?",
                ".:: Processo Concluído ::.", forms::mb::yesNo | forms::mb::iconQuestion) == forms::mrYes)
            AbrePlanilha(caminho);
    } catch (const forms::ScriptError&) {
        // Handlers are tried in order; standing ahead of the general one, this lets a ScriptError
        // through to the caller unchanged.
        throw;
    } catch (const std::exception& e) {
        informa(std::string("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
                            "OpenOffice.") +
                kCrLf + failure(caminho, e));
    }
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const std::string& caminho) {
    if (!confirmaSobrescrever(caminho)) return;
    try {
        // The report is exported to the pending path, and the commit is reached only if that did
        // not throw.
        exporting::PendingFile pending(caminho);
        ppRelatorio.exportPdf(pending.path());
        pending.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(failure(caminho, e));
    }
    informa(kExportado);
}

// Writes nothing itself. The export window holds plain pointers to the caller's dataset and
// report, which stay valid because showModal returns before this method does.
void TF_Print_Form5::exportar_relatorio(db::Dataset& Q_Registro, report::Report& ppRelatorio, int NumeroTotalColunas) {
    F_RelatorioExportar = forms::Form::create<TF_RelatorioExportar>(&forms::application());
    core::ScopeGuard release([] {
        TF_RelatorioExportar* window = F_RelatorioExportar;
        F_RelatorioExportar = nullptr;
        forms::Component::destroy(window);
    });
    // The fields must be filled before showModal, since the window works from them while it is
    // open.
    F_RelatorioExportar->Q_Registro = &Q_Registro;
    F_RelatorioExportar->ppRelatorio = &ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->showModal();
}

// A document that cannot be opened leads to a warning only; the exported file stays where it is.
void TF_Print_Form5::AbrePlanilha(const std::string& NomeArquivo) {
    if (forms::openDocument(NomeArquivo)) return;
    forms::dialogService().messageBox(std::string("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.") +
                                          kCrLf + "Verifique se algum destes softwares estão instalado!",
                                      ".:: Advertência ::.", forms::mb::ok | forms::mb::iconWarning);
}
