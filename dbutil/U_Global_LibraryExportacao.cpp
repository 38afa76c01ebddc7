// The grid export routines of U_Global_Library.
#include "dbutil/U_Global_Library.h"
#include "platform/export/GridSpreadsheet.h"
#include "platform/forms/DialogService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

// An empty result means either that the dialog was cancelled or that replacing the file was
// refused; ExportaGridExcel ends quietly on both.
std::string SelecionaArquivoExportacao() {
    forms::SaveFileRequest dialogo;
    dialogo.title = "Exportar dados do grid";
    dialogo.filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
    dialogo.defaultExtension = "Null";
    const std::string arquivo = forms::saveFileDialog(dialogo);
    if (arquivo.empty()) return {};
    // With an error code passed in, a failing existence check gives false instead of throwing, so
    // the question about replacing is skipped.
    std::error_code erro;
    if (std::filesystem::exists(arquivo, erro) &&
        forms::messageDlg("Arquivo já existe. Deseja substituí-lo?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrNo)
        return {};
    return arquivo;
}

void ExportaGridExcel(const grid::TableView& grid) {
    const std::string arquivo = SelecionaArquivoExportacao();
    if (arquivo.empty()) return;
    // The format follows the extension of the returned path, not the filter picked in the dialog.
    // The dot is part of it and case is levelled: "vendas.xlsx" gives ".XLSX". A name without an
    // extension gives an empty text and ends in the exception below.
    std::string extensao = std::filesystem::path(arquivo).extension().string();
    std::transform(extensao.begin(), extensao.end(), extensao.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extensao == ".XLS") exporting::exportGrid(grid, arquivo, exporting::SpreadsheetFormat::xls);
    else if (extensao == ".XLSX") exporting::exportGrid(grid, arquivo, exporting::SpreadsheetFormat::xlsx);
    else throw std::runtime_error("Extensão de arquivo não suportada!");
    forms::messageDlg("Exportação do grid concluída.", forms::MsgKind::information, {forms::MsgButton::ok});
}
