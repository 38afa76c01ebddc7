/*
 * Lists credit limit requests for a period and, if wanted, one client, and opens the detail form
 * to add, change or delete them. MainTable is the shared state: the filter strip sets its
 * parameters, the banded grid shows it, and the detail form receives it from the button handlers.
 * FormCreate must run before those buttons, as it creates the detail form they use. FormShow loads
 * the list and then checks whether the company and the user may use the screen, closing it if not.
 * Rows inserted into MainTable get their starting values from MainTableAfterInsert.
 */
#include "commercial/U_Solicita_Alteracao_Limite_Credito.h"

#include "commercial/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "dbutil/U_Global_Library.h"
#include "framework/NumEdit.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridColumn.h"

#include <QDate>
#include <QMetaObject>
#include <QWidget>

#include <cmath>

// Points to the instance built last; the constructor sets it and the destructor clears it.
TF_Solicita_Alteracao_Limite_Credito* F_Solicita_Alteracao_Limite_Credito = nullptr;

namespace {

const char* const kFormatoValor = "###,###,##0.00";
const char* const kClienteNaoCadastrado = "Cliente não Cadastrado no Sistema!";
// 114 is the virtual key code of F3, the key named in the search button's hint.
const forms::Key kF3 = 114;

// The inner query computes the labels, and the marker lines sit outside it, so a condition placed
// there can use names such as INFO_SITUACAO. A client code of 0 switches the client filter off.
// DATA carries a time, hence the + 1: a final date of 10 March reaches to the midnight that ends
// that day, where the bare date would stop as it begins. The left join keeps requests whose client
// row is missing. The DECODE labels must match kSituacoes and kOrigens.
const std::vector<std::string> kRequisicoes = {
    "SELECT * FROM (SELECT /*PRG#9085*/ LS.ID_LIMITE_SOLICITACAO, LS.CODIGO_CLIENTE, LS.DATA, LS.USUARIO,",
    "       LS.VALOR_SOLICITADO, LS.MOTIVO, LS.SITUACAO, LS.ORIGEM, LS.DATA_SITUACAO, LS.VALOR_ANTERIOR,",
    "       LS.VALOR_APROVADO, LS.VALOR_RECOMENDADO, LS.OBSERVACAO, LS.SEQUENCIAL_SITUACAO_CLIENTE,",
    "       LS.SITUACAO_APROVADA, LS.DATA_APROVACAO, LS.USUARIO_APROVACAO,",
    "       C.TIPO_PESSOA, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,",
    "       DECODE(LS.SITUACAO, 'P', 'Pendente', 'E', 'Em Avaliação', 'A', 'Aprovada', 'C', 'Recusada', NULL)",
    "         \"INFO_SITUACAO\",",
    "       DECODE(LS.ORIGEM, 'MA', 'Manual', 'TE', 'Telemarketing', 'EN', 'Entidade Novo', 'ES',",
    "         'Entidade Solicitação', 'PD', 'Pedido Desktop', 'PW', 'Pedido Web', 'FC', 'Perfil Cliente', NULL)",
    "         \"ORIGEM_SOLICITACAO\"",
    "  FROM ORVEX_FIN.LIMITE_SOLICITACAO LS",
    "  LEFT JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = LS.CODIGO_CLIENTE",
    " WHERE (:codigo_cliente = 0 OR LS.CODIGO_CLIENTE = :codigo_cliente)",
    "   AND LS.DATA BETWEEN :DATA_INICIO AND :DATA_FINAL + 1) X",
    "/* Clausula WHERE */",
    "/* Clausula ORDER BY */",
    "ORDER BY DATA"};

// Reads both permissions in one row. A user with no row in PERMISSAO_ANALISE_CREDITO gets 0
// through NVL, the same as a refusal. A company with no row in PARAMETROS gives no row at all,
// which the caller has to test for.
const char* const kValidaUsuario =
    "SELECT /*PRG#9085*/ NVL(P.ATIVAR_CONTROLE_ANALI_CREDITO, 0) ATIVAR_CONTROLE_ANALI_CREDITO,"
    " NVL((SELECT PAC.SOLICITAR_CREDITO FROM ORVEX_VEN.PERMISSAO_ANALISE_CREDITO PAC"
    " WHERE PAC.USERNAME = :USUARIO AND PAC.CODIGO_EMPRESA = P.CODIGO_EMPRESA), 0) SOLICITAR_CREDITO"
    " FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA";

const char* const kClientes =
    "SELECT /*PRG# 9086*/ CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CNPJ\""
    " FROM ORVEX_FIN.CLIENTE";

// The meaning of a request's situation and origin codes.
const char* const kSituacoes[][2] = {{"P", "Pendente"}, {"E", "Em Avaliação"}, {"A", "Aprovada"}, {"C", "Recusada"}};
// The same pairs are written in the DECODE of kRequisicoes: that one labels rows read from the
// database, this one rows just inserted. A new code has to go into both.
const char* const kOrigens[][2] = {
    {"MA", "Manual"},         {"TE", "Telemarketing"}, {"EN", "Entidade Novo"}, {"ES", "Entidade Solicitação"},
    {"PD", "Pedido Desktop"}, {"PW", "Pedido Web"},    {"FC", "Perfil Cliente"}};

// Walks the table and compares the code with the first text of each pair, so "E" in kSituacoes
// gives "Em Avaliação". N is deduced from the array, so a new pair needs no count changed.
template <std::size_t N>
std::string significado(const char* const (&tabela)[N][2], const std::string& codigo) {
    for (const auto& par : tabela)
        if (codigo == par[0]) return par[1];
    // An unknown code gives an empty text, in line with the NULL at the end of each DECODE.
    return {};
}

// The workstation's date, without a time of day; it serves only as a default for the filter.
db::DateTime hoje() { return forms::fromQDate(QDate::currentDate()); }

}  // namespace

std::string SignificadoSituacaoLimite(const std::string& situacao) { return significado(kSituacoes, situacao); }
std::string SignificadoOrigemLimite(const std::string& origem) { return significado(kOrigens, origem); }

// Sets up the dataset first, then the filter strip and the grid bound to it, and links the events
// last, when the controls they use exist.
TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(forms::Component* owner, std::string name)
    : TF_EntryGrid5(owner, std::move(name)) {
    setCaption("Solicitação de Limite de Crédito");
    setBounds(0, 0, 1290, 540);

    MainTable->sql().setLines(kRequisicoes);
    // 0 stands for every client, as in the first condition of the query.
    MainTable->paramByName("codigo_cliente").setAsInteger(0);
    MainTable->paramByName("DATA_INICIO").setAsDateTime(hoje());
    MainTable->paramByName("DATA_FINAL").setAsDateTime(hoje());
    // Only real columns of LIMITE_SOLICITACAO are written. The client data and the two label
    // fields of the row come from the join and the DECODEs and have no place here.
    UPD_MainTable->insertSql().setText(
        "INSERT INTO ORVEX_FIN.LIMITE_SOLICITACAO (ID_LIMITE_SOLICITACAO, CODIGO_CLIENTE, DATA, USUARIO, MOTIVO, "
        "VALOR_SOLICITADO, SITUACAO, ORIGEM) VALUES (:ID_LIMITE_SOLICITACAO, :CODIGO_CLIENTE, :DATA, :USUARIO, "
        ":MOTIVO, :VALOR_SOLICITADO, :SITUACAO, :ORIGEM)");
    // A change saves only the reason and the requested value, so edits to other fields, such as
    // the situation or the approval data, would not reach the table. The OLD_ parameter finds the
    // row by the key it had when read.
    UPD_MainTable->modifySql().setText(
        "UPDATE ORVEX_FIN.LIMITE_SOLICITACAO SET MOTIVO = :MOTIVO, VALOR_SOLICITADO = :VALOR_SOLICITADO "
        "WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO");
    UPD_MainTable->deleteSql().setText(
        "DELETE FROM ORVEX_FIN.LIMITE_SOLICITACAO WHERE ID_LIMITE_SOLICITACAO = :OLD_ID_LIMITE_SOLICITACAO");
    MainTable->afterInsert = [this](db::Dataset&) { MainTableAfterInsert(); };

    Q_ValidaUsuario = std::make_unique<db::Query>("Q_ValidaUsuario");
    Q_ValidaUsuario->setDatabaseName("Data_Base");
    Q_ValidaUsuario->sql().setText(kValidaUsuario);

    // The filter strip under the toolbar.
    Panel_Filtro = new forms::Panel(this, this, "Panel_Filtro");
    Panel_Filtro->setBounds(0, 0, 1000, 34);
    Panel_Filtro->setAlign(forms::Align::top);
    Label_Periodo = new forms::Label(this, Panel_Filtro, "Label_Periodo", "Período");
    Label_Periodo->setBounds(8, 9, 50, 16);
    edtDataInicial = new forms::DateEdit(this, Panel_Filtro, "edtDataInicial");
    edtDataInicial->setBounds(60, 5, 110, 24);
    Label_A = new forms::Label(this, Panel_Filtro, "Label_A", "a");
    Label_A->setBounds(178, 9, 10, 16);
    edtDataFinal = new forms::DateEdit(this, Panel_Filtro, "edtDataFinal");
    edtDataFinal->setBounds(194, 5, 110, 24);
    Label_Cliente = new forms::Label(this, Panel_Filtro, "Label_Cliente", "Cliente");
    Label_Cliente->setBounds(324, 9, 45, 16);
    edtCliente = new TNumEdit(this, Panel_Filtro, "edtCliente");
    // Client codes are whole numbers, shown without decimals or a thousands separator.
    edtCliente->SetDecimals(0);
    edtCliente->SetShowSeparator(false);
    edtCliente->setBounds(372, 5, 80, 24);
    B_ClienteSolicitaLimite = new forms::SpeedButton(this, Panel_Filtro, "B_ClienteSolicitaLimite", "...");
    B_ClienteSolicitaLimite->setHint("Pesquisa clientes (F3)");
    B_ClienteSolicitaLimite->setBounds(454, 5, 24, 24);
    lblCliente = new forms::Label(this, Panel_Filtro, "lblCliente", "< Todos >");
    lblCliente->setBounds(486, 9, 480, 16);

    // The requests: what was asked, and the answer of the analysis.
    gridManutencaoCredito = new forms::Panel(this, this, "gridManutencaoCredito");
    gridManutencaoCredito->setAlign(forms::Align::client);
    auto* view = new grid::BandedTableView(this, gridManutencaoCredito, "gridManutencaoCreditoDBBandedTableView1");
    gridManutencaoCreditoDBBandedTableView1 = view;
    view->setAlign(forms::Align::client);
    // The grid only shows the requests; changes go through the detail form.
    view->setReadOnly(true);
    view->setDataSource(DS_MainTable.get());
    grid::GridBand& solicitacao = view->createBand("BandSolicitacao", "Solicitação");
    grid::GridBand& aprovacao = view->createBand("BandAprovacao", "Aprovação");
    // One row of the table below describes one column. An empty format leaves the column's default
    // display.
    struct Coluna {
        const char* nome;
        const char* campo;
        const char* titulo;
        int largura;
        grid::GridBand* banda;
        const char* formato;
    };
    // The columns are created in this order. The titles "Valor", "Data" and "Usuário" appear in
    // both bands, and only the band tells the request from its approval.
    const Coluna colunas[] = {
        {"colID", "ID_LIMITE_SOLICITACAO", "ID", 50, &solicitacao, ""},
        {"colOrigem", "ORIGEM_SOLICITACAO", "Origem", 130, &solicitacao, ""},
        {"colCodigoCliente", "CODIGO_CLIENTE", "Código Cliente", 100, &solicitacao, ""},
        {"colRazaoSocial", "RAZAO_SOCIAL", "Razão Social", 190, &solicitacao, ""},
        {"colData", "DATA", "Data", 125, &solicitacao, "dd/mm/yyyy hh:nn"},
        {"colUsuario", "USUARIO", "Usuário", 70, &solicitacao, ""},
        {"colMotivo", "MOTIVO", "Motivo", 170, &solicitacao, ""},
        {"colValor", "VALOR_SOLICITADO", "Valor", 90, &solicitacao, kFormatoValor},
        {"colValorAprovado", "VALOR_APROVADO", "Valor", 90, &aprovacao, kFormatoValor},
        {"colDataAprovacao", "DATA_APROVACAO", "Data", 85, &aprovacao, "dd/mm/yyyy"},
        {"colUsuarioAprovacao", "USUARIO_APROVACAO", "Usuário", 70, &aprovacao, ""},
        {"colSituacao", "INFO_SITUACAO", "Situação", 90, &aprovacao, ""},
    };
    for (const Coluna& c : colunas) {
        grid::GridColumn& column = view->createColumn(c.nome, c.campo, *c.banda);
        column.setCaption(c.titulo);
        column.setWidth(c.largura);
        // Tests the first character, so the empty text skips the call.
        if (*c.formato) column.setDisplayFormat(c.formato);
    }
    view->onCellStyle = [this](const grid::CellContext& cell, grid::CellStyle& style) {
        gridManutencaoCreditoDBBandedTableView1CustomDrawCell(cell, style);
    };
    // A double click goes through the button, so it takes the same path as B_AlteraClick,
    // inherited step included.
    view->onDblClick = [this](forms::Component*) { B_Altera->click(); };
    view->onTitleClick = [this](grid::TableView& v, grid::GridColumn& column) { CliqueTituloCxGrid(v, column); };
    cxGridBandTV = view;

    onCreate = [this](forms::Component* sender) { FormCreate(sender); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    onClose = [this](forms::Component* sender, forms::CloseAction& action) { FormClose(sender, action); };
    B_Novo->onClick = [this](forms::Component* sender) { B_NovoClick(sender); };
    B_Altera->onClick = [this](forms::Component* sender) { B_AlteraClick(sender); };
    B_Exclui->onClick = [this](forms::Component* sender) { B_ExcluiClick(sender); };
    B_Localiza->onClick = [this](forms::Component* sender) { B_LocalizaClick(sender); };
    B_ClienteSolicitaLimite->onClick = [this](forms::Component* sender) { B_ClienteSolicitaLimiteClick(sender); };
    edtCliente->onExit = [this](forms::Component* sender) { edtClienteExit(sender); };
    edtCliente->onKeyDown = [this](forms::Component* sender, forms::Key& key, forms::ShiftState shift) {
        edtClienteKeyDown(sender, key, shift);
    };
    F_Solicita_Alteracao_Limite_Credito = this;
}

// The insert handler captures this object, and MainTable is not created by this class, so the link
// is cut before the object goes away. The global is cleared only if it still points here, so
// destroying an older instance does not drop a newer one.
TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito() {
    MainTable->afterInsert = nullptr;
    if (F_Solicita_Alteracao_Limite_Credito == this) F_Solicita_Alteracao_Limite_Credito = nullptr;
}

void TF_Solicita_Alteracao_Limite_Credito::FormCreate(forms::Component* sender) {
    TF_EntryGrid5::FormCreate(sender);
    // The detail form is created with this form as its owner. The new, change and delete buttons
    // use the global pointer without testing it, so this must come before any of them can be
    // clicked.
    F_Solicita_Alteracao_Limite_Credito_Detalhe =
        forms::Form::create<TF_Solicita_Alteracao_Limite_Credito_Detalhe>(this, *this);
    edtDataInicial->setDate(hoje());
    edtDataFinal->setDate(hoje());
}

// Loads the list with the filter as it stands, then checks the permission. The list is therefore
// already open when a refusal message appears.
void TF_Solicita_Alteracao_Limite_Credito::FormShow(forms::Component* sender) {
    TF_EntryGrid5::FormShow(sender);
    // The dataset is closed before its parameters change, so that the open runs the query with the
    // new values.
    MainTable->close();
    MainTable->paramByName("codigo_cliente").setAsFloat(edtCliente->Value());
    MainTable->paramByName("DATA_INICIO").setAsDateTime(edtDataInicial->date());
    MainTable->paramByName("DATA_FINAL").setAsDateTime(edtDataFinal->date());
    MainTable->open();
    ValidaUsuario();
}

void TF_Solicita_Alteracao_Limite_Credito::FormClose(forms::Component* sender, forms::CloseAction& action) {
    TF_EntryGrid5::FormClose(sender, action);
    MainTable->close();
}

// Makes two checks in order: the company must have the credit analysis control switched on, and
// the user must be allowed to request credit. Each refusal shows its own message and returns
// false; the caller decides what to do about it.
bool TF_Solicita_Alteracao_Limite_Credito::PermiteSolicitar() {
    Q_ValidaUsuario->close();
    db::Param& empresa = Q_ValidaUsuario->paramByName("CODIGO_EMPRESA");
    empresa.setValue(RetornaEmpresaAtual());
    // A value that gives the parameter no type, such as a null company, would leave the database
    // without a type to bind, so Integer is set. A null company then matches no row and ends in
    // the first refusal.
    if (empresa.dataType() == db::DataType::Unknown) empresa.setDataType(db::DataType::Integer);
    Q_ValidaUsuario->paramByName("USUARIO").setAsString(RetornaUsuario());
    Q_ValidaUsuario->open();
    // The empty test comes first, so the field is read only when there is a row. A company without
    // parameters counts as having the control off.
    const bool controleAtivo =
        !Q_ValidaUsuario->isEmpty() && Q_ValidaUsuario->fieldByName("ATIVAR_CONTROLE_ANALI_CREDITO").asInteger() != 0;
    if (!controleAtivo) {
        forms::messageDlg(
            "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas "
            "\"Ativar Controle de Análise de Crédito\" estiver marcado. Por favor, verifique!",
            forms::MsgKind::error, {forms::MsgButton::ok});
        return false;
    }
    // Reached only when the query returned a row, so the field can be read without another empty
    // test.
    if (Q_ValidaUsuario->fieldByName("SOLICITAR_CREDITO").asInteger() == 0) {
        forms::messageDlg(
            "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, "
            "verifique em Parâmetros de Vendas, abas Crédito e Cobrança, Análise de Crédito.",
            forms::MsgKind::error, {forms::MsgButton::ok});
        return false;
    }
    return true;
}

void TF_Solicita_Alteracao_Limite_Credito::ValidaUsuario() {
    if (!PermiteSolicitar()) fechaDepois();
}

// Queues the close on the event loop, so it runs after FormShow has returned and not in the middle
// of showing the form. Because the widget is the context object, Qt drops the call if the widget
// is destroyed first.
void TF_Solicita_Alteracao_Limite_Credito::fechaDepois() {
    QMetaObject::invokeMethod(
        widget(), [this] { close(); }, Qt::QueuedConnection);
}

// Unlike the change and delete handlers, it does not call the inherited click. The search
// afterwards reads the list again, which brings in the client name from the join; a new request
// shows up only if it fits the current client and period.
void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick(forms::Component* sender) {
    F_Solicita_Alteracao_Limite_Credito_Detalhe->NovoRegistro(*MainTable);
    B_LocalizaClick(sender);
}

// The inherited step runs first, then the detail form works on the current row of MainTable. The
// list is not read again here.
void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick(forms::Component* sender) {
    TF_EntryGrid5::B_AlteraClick(sender);
    F_Solicita_Alteracao_Limite_Credito_Detalhe->AlteraRegistro(*MainTable);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick(forms::Component* sender) {
    TF_EntryGrid5::B_ExcluiClick(sender);
    F_Solicita_Alteracao_Limite_Credito_Detalhe->ExcluiRegistro(*MainTable, true, 0);
}

// Reads the list again with the current filter, by the same steps as FormShow but without the
// permission check.
void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick(forms::Component* sender) {
    TF_EntryGrid5::B_LocalizaClick(sender);
    MainTable->close();
    MainTable->paramByName("codigo_cliente").setAsFloat(edtCliente->Value());
    MainTable->paramByName("DATA_INICIO").setAsDateTime(edtDataInicial->date());
    MainTable->paramByName("DATA_FINAL").setAsDateTime(edtDataFinal->date());
    MainTable->open();
    // Refreshes the client name by hand, since this handler may run without the field having lost
    // focus.
    edtClienteExit(sender);
}

// Shows the name for the typed code and has three outcomes: 0 means all clients, a known code
// shows its name, and an unknown one warns, empties the field and takes the focus back. It does
// not run the query, so the list keeps its rows until the next search.
void TF_Solicita_Alteracao_Limite_Credito::edtClienteExit(forms::Component*) {
    const double codigo = edtCliente->Value();
    if (codigo == 0) {
        lblCliente->setCaption("< Todos >");
        return;
    }
    // The field gives a double while the lookup takes a whole number; llround goes to the nearest
    // one, so 1234.0 becomes 1234.
    const db::Value razao = RetornaCampo("ORVEX_FIN.CLIENTE", "RAZAO_SOCIAL", "CODIGO_CLIENTE", "",
                                         db::Value(std::int64_t(std::llround(codigo))));
    if (!db::isNull(razao)) {
        lblCliente->setCaption(db::toText(razao));
        return;
    }
    lblCliente->setCaption("");
    forms::messageDlg(kClienteNaoCadastrado, forms::MsgKind::warning, {forms::MsgButton::ok});
    edtCliente->setText("");
    edtCliente->setFocus();
}

void TF_Solicita_Alteracao_Limite_Credito::edtClienteKeyDown(forms::Component* sender, forms::Key& key,
                                                             forms::ShiftState) {
    if (key == kF3) B_ClienteSolicitaLimiteClick(sender);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ClienteSolicitaLimiteClick(forms::Component* sender) {
    const db::Value codigo = F_PesquisaGlobal5->Open(kClientes, 1, 2, 3, pgWordSearch, "Razão Social");
    // A search left without a choice keeps the current client filter.
    if (db::isNull(codigo)) return;
    edtCliente->SetValue(db::toFloat(codigo, "Código"));
    // The code was set by the program, so the lookup of the name is called directly instead of
    // waiting for the field to be left.
    edtClienteExit(sender);
}

// Fills a new row with the values the insert statement needs, apart from the client, the reason
// and the requested value. A request starts pending ("P") with manual origin ("MA").
void TF_Solicita_Alteracao_Limite_Credito::MainTableAfterInsert() {
    MainTable->fieldByName("ID_LIMITE_SOLICITACAO")
        .setAsFloat(RetornaProximoValorSequencia("ORVEX_FIN.SQ_LIMITE_SOLICITACAO"));
    // Not taken from hoje(), which depends on the workstation's clock and has no time of day,
    // while the grid shows this column with hours and minutes.
    MainTable->fieldByName("DATA").setAsDateTime(RetornaDataServidor());
    MainTable->fieldByName("USUARIO").setAsString(RetornaUsuario());
    MainTable->fieldByName("SITUACAO").setAsString("P");
    // The DECODE labels exist only for rows read from the database, so the new row gets its two
    // labels here. Without them the grid would show no situation and would not paint the row as
    // pending.
    MainTable->fieldByName("INFO_SITUACAO").setAsString(SignificadoSituacaoLimite("P"));
    MainTable->fieldByName("ORIGEM").setAsString("MA");
    MainTable->fieldByName("ORIGEM_SOLICITACAO").setAsString(SignificadoOrigemLimite("MA"));
}

// Selection is tested first, so a selected pending row is white on dark blue and not red.
void TF_Solicita_Alteracao_Limite_Credito::gridManutencaoCreditoDBBandedTableView1CustomDrawCell(
    const grid::CellContext& cell, grid::CellStyle& style) {
    if (cell.selected) {
        style.textColor = QColor(255, 255, 255);
        style.background = QColor(10, 36, 106);
    } else if (db::toText(cell.value("INFO_SITUACAO")) == "Pendente") {
        style.textColor = QColor(255, 0, 0);
    }
}
