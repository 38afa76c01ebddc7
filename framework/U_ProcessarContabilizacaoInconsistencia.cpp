/*
 * Lists the rows of one query in a read-only grid and prints the same rows as a report. The
 * constructor sets the SQL, builds the grid and the report and hooks the events. FormCreate runs
 * later and computes the company and period texts, which RelatorioBeforePrint copies into the page
 * header when a print starts. Grid and report both read Q_Inconsistencia, so its filter and order
 * hold for the screen and the paper alike.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "dbutil/U_Global_Library.h"
#include "framework/Pictures.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/TableView.h"
#include "platform/report/Report.h"

#include <stdexcept>

namespace {

// The report text item at the given bounds, in `font`.
template <class Text>
Text& placed(Text& item, int left, int top, int width, int height, const report::Font& font) {
    // The same item comes back with its concrete type, so a caller can chain setAlignment, keep
    // its address as a Label or Memo member, or reach textOf on a DataText.
    item.setBounds(left, top, width, height);
    item.setFont(font);
    return item;
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(forms::Component* owner,
                                                                                   std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Inconsistências Contábeis");
    widget()->resize(900, 460);

    Q_Inconsistencia.setDatabaseName("Data_Base");
    // i.* brings the whole descricao_erro; descricao holds only its first 250 characters. The grid
    // binds DESCRICAO and the report DESCRICAO_ERRO, so a message of 400 characters shows 250 on
    // screen and all 400 on paper. Renaming the alias would detach the grid column.
    Q_Inconsistencia.sql().add("select i.*, substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia.sql().add("  from orvex_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia.sql().add(" order by i.data, i.especie");

    B_Imprime = new forms::SpeedButton(this, ToolBar1, "B_Imprime", "&Imprime");
    B_Imprime->setHint("Imprimir o relatório");
    B_Imprime->setGlyph(printerGlyph(20));
    B_Imprime->setGlyphLayout(forms::GlyphLayout::top);
    B_Imprime->setBounds(0, 0, 70, ToolBar1->height());
    B_Imprime->setAlign(forms::Align::left);

    cxGrid1DBTableView1 = new grid::TableView(this, this, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->setAlign(forms::Align::client);
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setDataSource(&DS_Inconsistencia);
    // The component's name is the view's name plus the field, as in "cxGrid1DBTableView1DATA", the
    // same as the member that keeps the column.
    const auto column = [this](const char* field, const char* caption, int width) {
        grid::GridColumn& c = cxGrid1DBTableView1->createColumn(std::string("cxGrid1DBTableView1") + field, field);
        c.setCaption(caption);
        c.setWidth(width);
        return &c;
    };
    // The six widths add up to 870, against a window 900 wide; widening one column takes from the
    // 30 left over.
    cxGrid1DBTableView1CODIGO_EMPRESA = column("CODIGO_EMPRESA", "Empresa", 80);
    cxGrid1DBTableView1DATA = column("DATA", "Data", 80);
    cxGrid1DBTableView1CHAVE = column("CHAVE", "Chave", 120);
    cxGrid1DBTableView1ESPECIE = column("ESPECIE", "Espécie", 70);
    cxGrid1DBTableView1DOCUMENTO = column("DOCUMENTO", "Documento", 100);
    cxGrid1DBTableView1DESCRICAO = column("DESCRICAO", "Descrição", 420);
    // The footer counts rows under the company column and does not add the codes: three rows of
    // company 5 give 3, not 15.
    grid::FooterItem total;
    total.kind = grid::SummaryKind::count;
    total.column = cxGrid1DBTableView1CODIGO_EMPRESA;
    total.fieldName = "CODIGO_EMPRESA";
    total.format = "Total:,0";
    cxGrid1DBTableView1->addFooterItem(total);
    cxGrid1DBTableView1->setFooterVisible(true);

    // Sets QRLEmpresa and QRLPeriodo, which RelatorioBeforePrint dereferences, so it has to run
    // before anything can print.
    criaRelatorio();

    // The events are bound to this class's own FormCreate and FormShow, which call the base's
    // versions themselves.
    onCreate = [this](forms::Component* sender) { FormCreate(sender); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    B_Imprime->onClick = [this](forms::Component* sender) { B_ImprimeClick(sender); };
}

// Both texts are taken once, at creation, and reused by later prints. The period is a single day,
// the server's date and not the workstation's, written at both ends: "dd/mm/yyyy a dd/mm/yyyy"
// with the same date twice.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(forms::Component* sender) {
    TF_Single_Form5::FormCreate(sender);
    sEmpresaContabil = RetornaNomeEmpresa(db::toFloat(RetornaEmpresaAtual(), "RetornaEmpresaAtual"));
    const std::string hoje = grid::formatDateTime(RetornaDataServidor(), "dd/mm/yyyy");
    sPeriodoContabil = hoje + " a " + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(forms::Component* sender) { TF_Single_Form5::FormShow(sender); }

// Defaulted here and not in the header, where report::Report is only declared: unique_ptr needs
// the complete type to delete it.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// One table of columns drives both the title band and the detail band, so a title and its values
// share the same left edge and width. Change positions there and not in the bands.
void TF_ProcessarContabilizacaoInconsistencia::criaRelatorio() {
    using namespace report;
    Relatorio = std::make_unique<Report>();
    Report& r = *Relatorio;
    r.setTitle("Relação Inconsistências Contabilização");
    r.page().setMargins(6.35, 6.35, 6.35, 19.05);
    r.setDataset(&Q_Inconsistencia);
    const Font normal = Font::points(8);
    const Font negrito = Font::points(8, true);

    Band& cabecalho = r.addBand(BandKind::pageHeader, "PageHeaderBand1");
    cabecalho.setHeight(76);
    // Read after the margins are set; the items of the later bands are laid out with this width
    // too.
    const int largura = cabecalho.width();
    placed(cabecalho.add<Label>("QRLabel1", "Relação Inconsistências Contabilização"), 0, 0, largura, 26,
           Font::points(14, true))
        .setAlignment(Alignment::center);
    placed(cabecalho.add<Label>("QRLabel2", "Empresa:"), 0, 34, 60, 16, negrito);
    // Left without a caption, since the company and the period are not known until FormCreate has
    // run.
    QRLEmpresa = &placed(cabecalho.add<Label>("QRLEmpresa"), 62, 34, 500, 16, normal);
    placed(cabecalho.add<Label>("QRLabel3", "Período:"), 0, 52, 60, 16, negrito);
    QRLPeriodo = &placed(cabecalho.add<Label>("QRLPeriodo"), 62, 52, 300, 16, normal);
    // The line covers 70 to 74, inside the band's height of 76; a taller header text means moving
    // both.
    cabecalho.add<Line>("QRShape1").setBounds(0, 70, largura, 4);

    struct Coluna {
        const char* campo;
        const char* titulo;
        int left;
        int width;
    };
    // Each left is the previous left plus its width plus a gap of 2: 62 + 70 + 2 = 134, then 134 +
    // 110 + 2 = 246. Widening one column shifts all those after it. A width of 0 means the rest of
    // the band, so it suits only the last column.
    const Coluna colunas[] = {{"CODIGO_EMPRESA", "Empresa", 0, 60}, {"DATA", "Data", 62, 70},
                              {"CHAVE", "Chave", 134, 110},         {"ESPECIE", "Espécie", 246, 58},
                              {"DOCUMENTO", "Documento", 306, 82},  {"DESCRICAO_ERRO", "Descrição", 390, 0}};
    Band& titulos = r.addBand(BandKind::columnHeader, "ColumnHeaderBand1");
    titulos.setHeight(22);
    Band& detalhe = r.addBand(BandKind::detail, "DetailBand1");
    detalhe.setHeight(17);
    for (const Coluna& c : colunas) {
        // In a band 718 wide the description would get 718 - 390 = 328.
        const int width = c.width > 0 ? c.width : largura - c.left;
        placed(titulos.add<Label>(std::string("QRL") + c.campo, c.titulo), c.left, 2, width, 16, negrito);
        // Compared as std::string because campo is a const char*, where == would compare
        // addresses.
        if (std::string(c.campo) == "DESCRICAO_ERRO") {
            QRDBDescricao = &placed(detalhe.add<Memo>("QRDBDescricao", c.campo), c.left, 1, width, 15, normal);
            // The description may need several lines; growing lets it pass the 15 set here instead
            // of being cut.
            QRDBDescricao->setGrowing(true);
            continue;
        }
        DataText& d =
            placed(detalhe.add<DataText>(std::string("QRDB") + c.campo, c.campo), c.left, 1, width, 15, normal);
        // Only the date gets its own formatter, which leaves out any time of day; the other fields
        // keep DataText's own text.
        if (std::string(c.campo) == "DATA")
            d.textOf = [](const db::Field& f) { return grid::formatValue(f.value(), f.dataType(), "dd/mm/yyyy"); };
    }
    // The titles end at 2 + 16 = 18, where this line starts, and it ends at 22, the band's height.
    titulos.add<Line>("QRShape2").setBounds(0, 18, largura, 4);

    Band& rodape = r.addBand(BandKind::pageFooter, "PageFooterBand1");
    rodape.setHeight(24);
    rodape.add<Line>("QRShape3").setBounds(0, 0, largura, 4);
    placed(rodape.add<Label>("QRLabel4", "ORVEX ERP"), 0, 6, 240, 15, negrito);
    placed(rodape.add<Label>("QRLabel5", "Emissão:"), 430, 6, 52, 15, normal);
    placed(rodape.add<SystemData>("QRSysData1", SystemData::Kind::dateTime), 484, 6, 130, 15, normal);
    placed(rodape.add<Label>("QRLabel6", "Pag.:"), 640, 6, 36, 15, normal);
    placed(rodape.add<SystemData>("QRSysData2", SystemData::Kind::pageNumber), 678, 6, largura - 678, 15, normal);

    // Capturing this is sound because the form owns the report through Relatorio, so the handler
    // does not outlive the form.
    r.onBeforePrint = [this](Report& sender) { RelatorioBeforePrint(sender); };
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::Report&) {
    QRLEmpresa->setCaption(sEmpresaContabil);
    QRLPeriodo->setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(forms::Component*) { Relatorio->print(); }
