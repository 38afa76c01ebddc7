/*
 * Builds the host program's freight-bill window and hands it to the library's print exports. The
 * constructor lays out the filter and the grid, sets a starting filter and opens only the company
 * list; the bills are fetched when Atualiza runs. Both print buttons end in imprime, which passes
 * the window by the address of a pointer and shows failures as messages. The small accessors at
 * the end turn the state of the controls into plain values for these methods.
 */
#include "hostapp/F_Fretes_CTRC.h"

#include "erp/HostQueries.h"
#include "host/InstallationSettings.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/grid/DataGrid.h"

#include <QDate>

#include <cmath>
#include <stdexcept>

namespace hostapp {

// A setting that is absent arrives as empty text. The preview is therefore on by default and goes
// off only for exactly "0".
void applyPrintSettings(textprint::TextPrinter& printer) {
    printer.setPrinter(settings::setting("printing/printer"));
    printer.setPrintFolder(settings::setting("printing/folder"));
    printer.setPreview(settings::setting("printing/preview") != "0");
}

// The raw pointers are not deleted here: each control receives the form as its owner. The queries
// find their connection by the name "Data_Base", which has to be usable when the constructor ends,
// because the company list is opened there.
F_Fretes_CTRC::F_Fretes_CTRC(forms::Component* owner, RomaneioLibrary& library)
    : Form(owner, "F_Fretes_CTRC"),
      library_(library) {
    setCaption("Conhecimentos de Frete (CTRC)");
    setBounds(0, 0, 1000, 600);
    setPosition(forms::FormPosition::screenCenter);
    Q_FretesQuery.setDatabaseName("Data_Base");
    Q_FretesQuery.sql().setText(erp::kConsultaFretesCTRC);
    Q_PropriedadeQuery.setDatabaseName("Data_Base");
    Q_PropriedadeQuery.sql().setText(erp::kConsultaPropriedadeRural);
    Q_Empresas.setDatabaseName("Data_Base");
    Q_Empresas.sql().setText("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA");
    applyPrintSettings(RDprint);
    RDprint.setTitulodoRelatorio("Conhecimentos de Frete");

    auto* filtro = new forms::Panel(this, this, "PanelFiltro");
    filtro->setAlign(forms::Align::top);
    filtro->setBounds(0, 0, 1000, 76);
    (new forms::Label(this, filtro, "LabelEmpresa", "Empresa"))->setBounds(8, 8, 60, 20);
    DBLookupComboBox1 = new forms::DBLookupComboBox(this, filtro, "DBLookupComboBox1");
    DBLookupComboBox1->setBounds(70, 6, 300, 24);
    DBLookupComboBox1->setKeyField("CODIGO_EMPRESA");
    DBLookupComboBox1->setListField("RAZAO_SOCIAL");
    DBLookupComboBox1->setListSource(&DS_Empresas);
    (new forms::Label(this, filtro, "LabelPeriodo", "Período"))->setBounds(390, 8, 60, 20);
    AdrockDateTimeEdit1 = new forms::DateEdit(this, filtro, "AdrockDateTimeEdit1");
    AdrockDateTimeEdit1->setBounds(450, 6, 110, 24);
    (new forms::Label(this, filtro, "LabelAte", "a"))->setBounds(566, 8, 12, 20);
    AdrockDateTimeEdit2 = new forms::DateEdit(this, filtro, "AdrockDateTimeEdit2");
    AdrockDateTimeEdit2->setBounds(582, 6, 110, 24);
    cbPendentes = new forms::CheckBox(this, filtro, "cbPendentes", "Pendentes");
    cbPendentes->setBounds(70, 42, 100, 24);
    cbImpressos = new forms::CheckBox(this, filtro, "cbImpressos", "Impressos");
    cbImpressos->setBounds(180, 42, 100, 24);
    cbCancelados = new forms::CheckBox(this, filtro, "cbCancelados", "Cancelados");
    cbCancelados->setBounds(290, 42, 100, 24);
    B_Atualizar = new forms::Button(this, filtro, "B_Atualizar", "&Atualizar");
    B_Atualizar->setBounds(450, 40, 110, 28);
    B_Atualizar->onClick = [this](forms::Component*) { Atualiza(); };
    B_Tessoral = new forms::Button(this, filtro, "B_Tessoral", "Imprimir &Tessoral");
    B_Tessoral->setBounds(700, 40, 140, 28);
    B_Tessoral->onClick = [this](forms::Component*) { ImprimeTessoral(); };
    B_Colvane = new forms::Button(this, filtro, "B_Colvane", "Imprimir &Colvane");
    B_Colvane->setBounds(850, 40, 140, 28);
    B_Colvane->onClick = [this](forms::Component*) { ImprimeColvane(); };
    B_Sair = new forms::Button(this, filtro, "B_Sair", "&Sair");
    B_Sair->setBounds(850, 6, 140, 28);
    B_Sair->setCancel(true);
    B_Sair->onClick = [this](forms::Component*) { close(); };

    DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
    DBGrid1->setAlign(forms::Align::client);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMultiSelect(true);
    DBGrid1->setDataSource(&DS_Fretes);
    // One row of the table below for each grid column: the field shown, its caption and its width.
    // The component name is derived from the field, so NUMERO_CTRC becomes colNUMERO_CTRC.
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    for (const Coluna& c :
         {Coluna{"NUMERO_CTRC", "Número", 70}, Coluna{"DATA_EMISSAO", "Emissão", 90}, Coluna{"SITUACAO", "Sit.", 40},
          Coluna{"NOME_REMETENTE", "Remetente", 220}, Coluna{"NOME_DESTINATARIO", "Destinatário", 220},
          Coluna{"CID_DESTIN", "Cidade", 130}, Coluna{"VALOR_TOTAL", "Valor total", 100}}) {
        grid::GridColumn& column = DBGrid1->createColumn(std::string("col") + c.campo, c.campo);
        column.setCaption(c.titulo);
        column.setWidth(c.largura);
    }
    // The column is looked up by its field, so this has to come after the loop that creates it.
    DBGrid1->columnByFieldName("VALOR_TOTAL")->setDisplayFormat("#,##0.00");

    // The starting filter asks for pending and printed bills from 30 days ago until today: opened
    // on 31 March, it begins at 1 March.
    cbPendentes->setChecked(true);
    cbImpressos->setChecked(true);
    const QDate today = QDate::currentDate();
    AdrockDateTimeEdit1->setDate(forms::fromQDate(today.addDays(-30)));
    AdrockDateTimeEdit2->setDate(forms::fromQDate(today));
    Q_Empresas.open();
    // Preselects company 1, the same one the library's data module falls back to. The key is given
    // as a whole number, one of the kinds DBLookupComboBox1_KeyValue can read.
    DBLookupComboBox1->setKeyValue(db::Value(std::int64_t(1)));
}

// The query is closed first so that the new parameter values take effect and the rows are fetched
// anew when it opens again.
void F_Fretes_CTRC::Atualiza() {
    Q_FretesQuery.close();
    // The statement text stays fixed, so each of the three states is bound on every run, an
    // unchecked one as a blank. With the starting filter the values are "P", "I" and a blank for
    // the cancelled bills.
    Q_FretesQuery.paramByName("Pendentes").setValue(std::string(cbPendentes_Checked() ? "P" : " "));
    Q_FretesQuery.paramByName("Impressos").setValue(std::string(cbImpressos_Checked() ? "I" : " "));
    Q_FretesQuery.paramByName("Cancelados").setValue(std::string(cbCancelados_Checked() ? "C" : " "));
    // When no company is chosen the accessor throws here, before the query is opened.
    Q_FretesQuery.paramByName("Empresa").setValue(DBLookupComboBox1_KeyValue());
    Q_FretesQuery.paramByName("Data_Inicial").setValue(db::DateTime{AdrockDateTimeEdit1_Date()});
    Q_FretesQuery.paramByName("Data_Final").setValue(db::DateTime{AdrockDateTimeEdit2_Date()});
    Q_FretesQuery.open();
}

void F_Fretes_CTRC::ImprimeTessoral() { imprime(library_.ex_Impressao_Frete_CTRC_Tessoral); }

void F_Fretes_CTRC::ImprimeColvane() { imprime(library_.ex_impressao_frete_ctrc_colvane); }

// Common path of both print buttons; the export to call comes in as a function pointer taken from
// the loaded library.
void F_Fretes_CTRC::imprime(ImpressaoFreteProc export_) {
    // The conversion to the base class has to happen before the address is taken. The export gets
    // a void pointer and reads it back as the address of a TF_Fretes_CTRC pointer, so the compiler
    // could no longer adjust a pointer to the derived class. The variable is local, so its address
    // holds only during the call.
    freightprint::TF_Fretes_CTRC* self = this;
    // With no row marked the library is not called at all; the user gets a notice instead.
    if (DBGrid1_SelectedRows().empty()) {
        forms::messageDlg("Nenhum conhecimento de frete marcado para impressão.", forms::MsgKind::information,
                          {forms::MsgButton::ok});
        return;
    }
    // The exports let their failures through as C++ exceptions. Caught here, they become a message
    // carrying the original text, and the window stays usable.
    try {
        export_(&self);
    } catch (const std::exception& e) {
        forms::messageDlg(e.what(), forms::MsgKind::error, {forms::MsgButton::ok});
    }
}

// Copies only the bookmark ids, in the order the grid returns them; the result is a snapshot that
// later changes of the selection do not touch.
std::vector<std::uint64_t> F_Fretes_CTRC::DBGrid1_SelectedRows() {
    std::vector<std::uint64_t> rows;
    for (const db::Bookmark& bookmark : DBGrid1->selectedBookmarks()) rows.push_back(bookmark.id);
    return rows;
}

bool F_Fretes_CTRC::cbPendentes_Checked() { return cbPendentes->checked(); }
bool F_Fretes_CTRC::cbImpressos_Checked() { return cbImpressos->checked(); }
bool F_Fretes_CTRC::cbCancelados_Checked() { return cbCancelados->checked(); }

// The key may be held as a whole number, a floating-point number or text, and each is brought to a
// double: the starting whole number 1 becomes 1.0. Any other kind of value, such as no key at all,
// ends in the request to choose a company.
double F_Fretes_CTRC::DBLookupComboBox1_KeyValue() {
    const db::Value key = DBLookupComboBox1->keyValue();
    if (const auto* whole = std::get_if<std::int64_t>(&key)) return double(*whole);
    if (const auto* number = std::get_if<double>(&key)) return *number;
    if (const auto* text = std::get_if<std::string>(&key)) return std::stod(*text);
    throw std::runtime_error("Escolha a empresa.");
}

// Dates leave the controls as bare day numbers; Atualiza wraps them in db::DateTime again, so that
// they are bound as dates and not as plain numbers.
double F_Fretes_CTRC::AdrockDateTimeEdit1_Date() { return AdrockDateTimeEdit1->date().days; }
double F_Fretes_CTRC::AdrockDateTimeEdit2_Date() { return AdrockDateTimeEdit2->date().days; }

}  // namespace hostapp
