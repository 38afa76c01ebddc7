/*
 * Shows how much of each product was allotted, sold and left for one sales region or one sales
 * team, in a read-only grid and a printable report. Two queries with matching column aliases take
 * turns behind one data source: FormShow reads the company's filter setting, points the source at
 * the matching query, binds its parameters and opens it. The setting stays in
 * vFiltro_digitacao_pedido, which the print button uses to pick one of two reports built
 * beforehand, so FormShow must run before printing. A setting other than "R" or "E" opens no query
 * and previews nothing.
 */
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_Preview.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/report/Report.h"

#include <QImage>
#include <QString>

#include <cmath>

TF_DigitacaoPedidoConsultaSaldo* F_DigitacaoPedidoConsultaSaldo = nullptr;

namespace {

// Builds both variants from one text, so USUARIO, DATA, DESCRICAO_PRODUTO, Estoque, VENDIDOS and
// Disponivel carry the same names in each. The grid columns and the report fields rely on those
// names; only the group column and its parameter differ.
std::string sqlConsulta(bool regiao) {
    const std::string tabela = regiao ? "ORVEX_VEN.DISPONIBILIDADE_REGIAO" : "ORVEX_VEN.DISPONIBILIDADE_EQUIPE_VENDA";
    std::string s = "SELECT USER USUARIO, DV.DATA,\n";
    // Region 7 reads as "007 - " and its name; a team code is taken unpadded.
    s += regiao ? "       LPAD(RV.SEQUENCIAL_REGIAO_VENDA, 3, '0') || ' - ' || RV.NOME REGIAO_VENDA,\n"
                : "       EV.CODIGO_EQUIPE_VENDA || ' - ' || EV.DESCRICAO EQUIPE_VENDA,\n";
    // Product 123 becomes "000123-" and its description. The parts give at most 6 + 1 + 200 = 207
    // characters, so the outer cut at 210 leaves them whole.
    s += "       SUBSTR(LPAD(PR.CODIGO_PRODUTO, 6, '0') || '-' || SUBSTR(PR.DESCRICAO, 1, 200), 1, 210)"
         " DESCRICAO_PRODUTO,\n";
    // The allotment is the initial quantity plus what was reallocated, and a null reallocation
    // counts as zero. With 100 initial, -20 reallocated and 30 sold, Estoque is 80 and Disponivel
    // is 50. The quoted aliases keep their mixed case in Oracle, so the field names elsewhere must
    // be spelled the same way.
    s += "       NVL(D.QUANTIDADE_INICIAL, 0) + NVL(D.QUANTIDADE_REALOCADA, 0) \"Estoque\",\n";
    s += "       D.VENDIDO VENDIDOS,\n";
    s += "       NVL(D.QUANTIDADE_INICIAL, 0) + NVL(D.QUANTIDADE_REALOCADA, 0) - NVL(D.VENDIDO, 0) \"Disponivel\"\n";
    s += "  FROM ORVEX_VEN.DISPONIBILIDADE_VENDA DV, ORVEX_VEN.DISPONIBILIDADE_PRODUTO DP, " + tabela +
         " D, ORVEX_VEN.PRODUTO PR, ";
    s += regiao ? "ORVEX_FIN.REGIAO_VENDA RV\n" : "ORVEX_VEN.EQUIPE_VENDA EV\n";
    s += " WHERE DP.ID_DISPONIBILIDADE_VENDA = DV.ID_DISPONIBILIDADE_VENDA\n";
    s += "   AND D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO\n";
    s += "   AND PR.CODIGO_PRODUTO = DP.CODIGO_PRODUTO\n";
    s += "   AND DV.CODIGO_EMPRESA = :Codigo_Empresa\n";
    // A half-open range of one day: rows with a time of day still match, and DV.DATA itself is
    // compared without a function around it.
    s += "   AND DV.DATA >= TRUNC(:Data) AND DV.DATA < TRUNC(:Data) + 1\n";
    // A null initial quantity fails this test as well, so such products are not listed.
    s += "   AND D.QUANTIDADE_INICIAL > 0\n";
    s += regiao ? "   AND RV.SEQUENCIAL_REGIAO_VENDA = D.SEQUENCIAL_REGIAO_VENDA\n"
                  "   AND D.SEQUENCIAL_REGIAO_VENDA = :Regiao_Venda\n"
                : "   AND EV.ID_EQUIPE_VENDA = D.ID_EQUIPE_VENDA\n"
                  "   AND EV.CODIGO_EQUIPE_VENDA = :Codigo_Equipe_Venda\n";
    s += " ORDER BY PR.DESCRICAO";
    return s;
}

}  // namespace

// The queries are created before the data source and the reports, because those keep pointers to
// them. Nothing is opened here; FormShow does that once the filter is known.
TF_DigitacaoPedidoConsultaSaldo::TF_DigitacaoPedidoConsultaSaldo(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Consulta Saldo Estoque");
    setBounds(0, 0, 760, 480);
    Q_ConsultaEstoqueR = std::make_unique<db::Query>("Q_ConsultaEstoqueR");
    Q_ConsultaEstoqueR->setDatabaseName("Data_Base");
    Q_ConsultaEstoqueR->sql().setText(sqlConsulta(true));
    Q_ConsultaEstoqueE = std::make_unique<db::Query>("Q_ConsultaEstoqueE");
    Q_ConsultaEstoqueE->setDatabaseName("Data_Base");
    Q_ConsultaEstoqueE->sql().setText(sqlConsulta(false));
    // Starts on the region query just so that the grid has a dataset to bind to; FormShow switches
    // it to the team query when needed.
    DS_ConsultaEstoque = std::make_unique<db::DataSource>(Q_ConsultaEstoqueR.get());

    SpeedButton1 = new forms::SpeedButton(this, B_Sair->parent(), "SpeedButton1", "&Imprime");
    SpeedButton1->setBounds(4, 2, 70, 36);
    SpeedButton1->setAlign(forms::Align::left);
    SpeedButton1->onClick = [this](forms::Component* s) { SpeedButton1Click(s); };

    cxGrid1DBTableView1 = new grid::TableView(this, this, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->setAlign(forms::Align::client);
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setDataSource(DS_ConsultaEstoque.get());
    struct Col {
        const char* campo;
        const char* titulo;
        int largura;
    };
    for (const Col& c : {Col{"DESCRICAO_PRODUTO", "Produto", 380}, Col{"Estoque", "Alocado ", 100},
                         Col{"VENDIDOS", "Vendidos", 100}, Col{"Disponivel", "Saldo p/ Venda", 110}}) {
        auto& col = cxGrid1DBTableView1->createColumn(std::string("col") + c.campo, c.campo);
        col.setCaption(c.titulo);
        col.setWidth(c.largura);
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // text. The quantities get three decimals, the product text no format.
        if (std::string(c.campo) != "DESCRICAO_PRODUTO") col.setDisplayFormat(",0.000");
    }

    RB_RelatorioR = montaRelatorio(*Q_ConsultaEstoqueR, "REGIAO_VENDA", "Região: ");
    RB_RelatorioE = montaRelatorio(*Q_ConsultaEstoqueE, "EQUIPE_VENDA", "Equipe: ");
    onShow = [this](forms::Component* s) { FormShow(s); };
}

// Destroys the components while the queries, data source and reports still exist, since those
// members are freed after this body and the grid points at the data source. The global is cleared
// just when it refers to this instance.
TF_DigitacaoPedidoConsultaSaldo::~TF_DigitacaoPedidoConsultaSaldo() {
    if (F_DigitacaoPedidoConsultaSaldo == this) F_DigitacaoPedidoConsultaSaldo = nullptr;
    quiet();
    destroyComponents();
}

// Builds one report over the given query: campo is the group column printed in the header and
// titulo the caption before it. The query must outlive the report, which keeps its address.
std::unique_ptr<report::Report> TF_DigitacaoPedidoConsultaSaldo::montaRelatorio(db::Query& query, const char* campo,
                                                                                const char* titulo) {
    auto r = std::make_unique<report::Report>();
    r->setTitle("Saldo Estoque");
    r->setDataset(&query);
    report::Band& cab = r->addBand(report::BandKind::pageHeader, "ppHeaderBand");
    cab.setHeight(110);
    auto& logo = cab.add<report::Image>("ppImageLogo");
    logo.setBounds(0, 0, 120, 50);
    logo.setStretch(true);
    auto& t = cab.add<report::Label>("ppTitulo", "Saldo Estoque");
    t.setBounds(140, 0, 400, 24);
    t.setFont(report::Font::pixels(18, true));
    auto& grupo = cab.add<report::Label>("ppRotulo", titulo);
    grupo.setBounds(140, 30, 70, 18);
    auto& valor = cab.add<report::DataText>("ppGrupo", campo);
    valor.setBounds(210, 30, 300, 18);
    auto& data = cab.add<report::DataText>("ppData", "DATA");
    data.setBounds(520, 30, 150, 18);
    data.textOf = [](const db::Field& f) { return "Data: " + f.displayText(); };
    int x = 0;
    // Each width advances x, so the columns start at 0, 380, 480 and 580 and end at 700. The
    // detail band repeats the same widths; change both lists together or headings and figures
    // drift apart.
    for (auto [n, cap, w] : {std::tuple{"h1", "Produto", 380}, std::tuple{"h2", "Alocado", 100},
                             std::tuple{"h3", "Vendido", 100}, std::tuple{"h4", "Saldo para Venda", 120}}) {
        auto& h = cab.add<report::Label>(n, cap);
        h.setBounds(x, 80, w, 20);
        h.setFont(report::Font::pixels(12, true));
        if (x) h.setAlignment(report::Alignment::right);
        x += w;
    }
    report::Band& det = r->addBand(report::BandKind::detail, "ppDetailBand");
    det.setHeight(20);
    x = 0;
    std::vector<report::DataText*> linha;
    for (auto [n, f, w] : {std::tuple{"d1", "DESCRICAO_PRODUTO", 380}, std::tuple{"d2", "Estoque", 100},
                           std::tuple{"d3", "VENDIDOS", 100}, std::tuple{"d4", "Disponivel", 120}}) {
        auto& d = det.add<report::DataText>(n, f);
        d.setBounds(x, 0, w, 20);
        // x is zero for the product column alone, so that one stays left-aligned text. The others
        // are right-aligned and printed in Brazilian format with three decimals: 1234.5 gives
        // "1.234,500".
        if (x) {
            d.setAlignment(report::Alignment::right);
            d.textOf = [](const db::Field& fld) {
                return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(fld.asFloat(), 'f', 3).toStdString();
            };
        }
        // The row shading set below is a background colour, which a transparent text would not
        // paint.
        d.setTransparent(false);
        linha.push_back(&d);
        x += w;
    }
    // Shared ownership keeps the flag alive after this method returns and lets the callback change
    // its captured copy. It starts true and is flipped before use, so a new report prints its
    // first row white and its second grey.
    auto cinza = std::make_shared<bool>(true);
    det.onBeforePrint = [linha, cinza](report::Band&, bool&) {
        *cinza = !*cinza;
        for (auto* d : linha) d->setBackground(*cinza ? 0xDBDBDB : 0xFFFFFF);
    };
    report::Band& rod = r->addBand(report::BandKind::pageFooter, "ppFooterBand");
    rod.setHeight(24);
    auto& emissao = rod.add<report::SystemData>("ppEmissao", report::SystemData::Kind::dateTime);
    emissao.setBounds(0, 4, 200, 18);
    auto& pagina = rod.add<report::SystemData>("ppPagina", report::SystemData::Kind::pageNumber);
    pagina.setBounds(300, 4, 100, 18);
    auto& usuario = rod.add<report::DataText>("ppUsuario", "USUARIO");
    usuario.setBounds(500, 4, 200, 18);
    r->onBeforePrint = [this, &logo](report::Report&) {
        if (logotipoCarregado_) return;
        // Raised before the attempt, so a logo that fails to load is not tried again on a later
        // print.
        logotipoCarregado_ = true;
        try {
            if (auto img = RetornaLogotipoEmpresa()) logo.setPicture(*img);
        } catch (const std::exception&) {
            // A logo that cannot be read leaves the header without it.
        }
    };
    return r;
}

// Takes company, date and region or team from the order list at the moment of showing. Without an
// order list it stops after the base class's work and loads nothing.
void TF_DigitacaoPedidoConsultaSaldo::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    if (!lista) return;
    const db::Value empresa = lista->ComboEmpresa->keyValue();
    const db::Value filtro =
        RetornaCampo("ORVEX_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", empresa);
    // A null setting becomes empty text, which matches neither branch below. std::get throws if
    // the value holds something other than text.
    vFiltro_digitacao_pedido = db::isNull(filtro) ? std::string() : std::get<std::string>(filtro);
    // Drops the time of day, which is the fraction of the day count: 45000.75 becomes 45000.
    const db::DateTime data{std::floor(lista->Data->date().days)};
    if (vFiltro_digitacao_pedido == "R") {
        DS_ConsultaEstoque->setDataset(Q_ConsultaEstoqueR.get());
        const std::string texto = lista->RegVenda();
        bool ok = false;
        // Surrounding blanks are accepted, so " 12 " gives 12, while "12a" or an empty text clears
        // ok and ends in the message.
        const qlonglong regiao = QString::fromStdString(texto).trimmed().toLongLong(&ok);
        if (!ok) {
            forms::messageDlg("A Região de Venda \"" + texto + "\" não é um número inteiro válido.",
                              forms::MsgKind::error, {forms::MsgButton::ok});
            return;
        }
        // Closed before the parameters change, so showing the form again fetches rows for the new
        // values instead of keeping the old result.
        Q_ConsultaEstoqueR->close();
        Q_ConsultaEstoqueR->paramByName("Codigo_Empresa").setValue(empresa);
        Q_ConsultaEstoqueR->paramByName("Data").setAsDate(data);
        Q_ConsultaEstoqueR->paramByName("Regiao_Venda").setAsInteger(regiao);
        Q_ConsultaEstoqueR->open();
    } else if (vFiltro_digitacao_pedido == "E") {
        DS_ConsultaEstoque->setDataset(Q_ConsultaEstoqueE.get());
        Q_ConsultaEstoqueE->close();
        Q_ConsultaEstoqueE->paramByName("Codigo_Empresa").setValue(empresa);
        Q_ConsultaEstoqueE->paramByName("Data").setAsDate(data);
        // The team is matched by its code as text, unlike the region, which is bound as an
        // integer.
        Q_ConsultaEstoqueE->paramByName("Codigo_Equipe_Venda").setAsString(lista->EqpVenda());
        Q_ConsultaEstoqueE->open();
    }
}

void TF_DigitacaoPedidoConsultaSaldo::SpeedButton1Click(forms::Component*) {
    report::Report* r = vFiltro_digitacao_pedido == "R"   ? RB_RelatorioR.get()
                        : vFiltro_digitacao_pedido == "E" ? RB_RelatorioE.get()
                                                          : nullptr;
    if (!r) return;
    auto* preview = new TF_Preview(this);
    // Frees the preview even when Execute throws; otherwise it would stay with this form as its
    // owner.
    core::ScopeGuard release([preview] { delete preview; });
    preview->Execute(*r);
}
