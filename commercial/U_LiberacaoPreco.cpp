/*
 * Lists the price releases of one company and holds the rules a release must pass before it is
 * written. TCF_LiberacaoPreco builds the controls, queries and write statements, and
 * TF_LiberacaoPreco attaches the behaviour. New, edit and delete all go through B_NovoClick to the
 * editor window, which works on the same MainTable as the list. Posting runs MainTableBeforePost,
 * which either completes the record or aborts the post. The company in the combo drives the list,
 * the parameters and new records. The functions at the end find the release of an order item and
 * open the editor for it.
 */
#include "commercial/U_LiberacaoPreco.h"

#include "commercial/LiberacaoPrecoRegras.h"
#include "commercial/U_LiberacaoPrecoDetalhe.h"
#include "commercial/U_LiberacaoPrecoProduto.h"
#include "dbutil/U_Global_Library.h"
#include "framework/FormEvents.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"

#include <cmath>

TF_LiberacaoPreco* F_LiberacaoPreco = nullptr;

namespace commercial {

// The released price, the previous price and the date are selected twice: under captions for the
// screen, and at the end under their column names, which the INSERT and UPDATE parameters use. The
// text ends before any WHERE, so each user appends its own conditions and order. The payment
// condition is left-joined because a release may have none.
const char* const kLiberacaoPrecoSelect =
    "SELECT L.CODIGO_CLIENTE, EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CPF_CNPJ CGC_CLIENTE,\n"
    "       EC.FANTASIA \"Cliente\", EC.NOME RAZAO_SOCIAL_CLIENTE, L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,\n"
    "       P.DESCRICAO \"Produto\", L.CODIGO_REPRESENTANTE, ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE,\n"
    "       ER.NOME RAZAO_SOCIAL_REPRESENTANTE, ER.FANTASIA \"Representante\", L.DATA_VENCIMENTO \"Data\",\n"
    "       L.PRECO_ANTERIOR \"Preço Anterior\", L.PRECO_LIBERADO \"Preço Liberado\", L.ID_LIBERACAO_PRECO,\n"
    "       L.CODIGO_EMPRESA, L.SEQUENCIAL_TABELA_PRECO, L.ALTERA_COMISSAO, T.NUMERO_TABELA \"Número Tabela\",\n"
    "       T.DESCRICAO \"Tabela Preço\", L.SEQUENCIAL_CONDICAO_PAGAMENTO, L.COMISSAO,\n"
    "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO \"Condição Pagamento\", L.USUARIO \"Usuário Liberação\",\n"
    "       L.PRECO_CUSTO_ANTERIOR, L.PRECO_CUSTO_LIBERADO, L.ALTERA_PRECO_CUSTO,\n"
    "       NVL(L.VENDA_LIBERADA, 1) VENDA_LIBERADA, L.LIBERADO_PRECO_FORA_ALCADA, L.PESO_MINIMO_LIBERACAO,\n"
    "       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, L.REDE, L.SEQUENCIAL_ITEM_PEDIDO,\n"
    "       L.PRECO_ANTERIOR, L.PRECO_LIBERADO, L.DATA_VENCIMENTO\n"
    "  FROM ORVEX_VEN.LIBERACAO_PRECO L\n"
    "  JOIN ORVEX_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = L.SEQUENCIAL_TABELA_PRECO\n"
    "  JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE\n"
    "  JOIN ORVEX_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE\n"
    "  JOIN ORVEX_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = L.CODIGO_REPRESENTANTE\n"
    "  JOIN ORVEX_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE\n"
    "  JOIN ORVEX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO\n"
    "  LEFT JOIN ORVEX_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
    "L.SEQUENCIAL_CONDICAO_PAGAMENTO\n";

}  // namespace commercial

namespace {

using commercial::valor;

constexpr const char* kInativoCliente =
    "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
constexpr const char* kInativoAgente =
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";

// Two Nulls are equal and a Null differs from any value. Integers and doubles are compared as
// numbers, so 5 and 5.0 match. Any other type becomes NaN, which equals nothing, so it counts as
// changed.
bool mesmoValor(const db::Value& a, const db::Value& b) {
    if (db::isNull(a) || db::isNull(b)) return db::isNull(a) == db::isNull(b);
    auto num = [](const db::Value& v) {
        if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return std::nan("");
    };
    return num(a) == num(b);
}

// Whether the entity of the code is active; codes Null or 0 are not checked.
bool entidadeCodigoAtiva(const db::Field& codigo) {
    if (codigo.isNull() || codigo.asFloat() == 0) return true;
    // The record holds the entity's code while EntidadeAtiva takes its ID, hence the lookup. A
    // code with no entity is passed on as ID 0.
    const db::Value id = RetornaCampo("orvex_ven.entidade", "ID_ENTIDADE", "CODIGO_ENTIDADE", "", codigo.asString());
    return EntidadeAtiva(db::isNull(id) ? 0.0 : std::get<std::int64_t>(id)) == 1;
}

}  // namespace

// Builds the window without behaviour; the handlers are attached by the derived class. MainTable,
// DS_MainTable, UPD_MainTable and the standard buttons are used here but not created, so the base
// constructor must have run.
TCF_LiberacaoPreco::TCF_LiberacaoPreco(forms::Component* owner, std::string name)
    : TF_EntryGrid5(owner, std::move(name)) {
    setCaption("Liberação de Preço");
    setBounds(0, 0, 900, 520);
    Panel1 = new forms::Panel(this, this, "Panel1");
    Panel1->setAlign(forms::Align::top);
    Panel1->setBounds(0, 0, 900, 36);
    Label1 = new forms::Label(this, Panel1, "Label1", "Empresa");
    Label1->setBounds(8, 10, 60, 16);
    DBLookupComboBox1 = new forms::DBLookupComboBox(this, Panel1, "DBLookupComboBox1");
    DBLookupComboBox1->setBounds(70, 6, 360, 22);
    Panel2 = new forms::Panel(this, this, "Panel2");
    Panel2->setAlign(forms::Align::bottom);
    Panel2->setBounds(0, 0, 900, 36);
    SpeedButton1 = new forms::SpeedButton(this, Panel2, "SpeedButton1", "Planilha de Liberação");
    SpeedButton1->setBounds(8, 5, 180, 26);
    DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
    DBGrid1->setAlign(forms::Align::client);
    DBGrid1->setDataSource(DS_MainTable.get());
    DBGrid1->setReadOnly(true);
    const std::pair<const char*, const char*> colunas[] = {{"Data", "Data"},
                                                           {"Cliente", "Cliente"},
                                                           {"Produto", "Produto"},
                                                           {"Preço Anterior", "Anterior"},
                                                           {"Preço Liberado", "Liberado"},
                                                           {"Representante", "Representante"}};
    // Widths pair with colunas by position, so both arrays need the same length and order. The
    // index names the column before it is advanced: the first is col0 with width 80, the last col5
    // with width 180.
    const int larguras[] = {80, 200, 220, 90, 90, 180};
    int i = 0;
    for (const auto& [campo, titulo] : colunas) {
        grid::GridColumn& c = DBGrid1->createColumn(std::string("col") + std::to_string(i), campo);
        c.setCaption(titulo);
        c.setWidth(larguras[i++]);
    }
    Grid = DBGrid1;

    Q_Empresa = std::make_unique<db::Query>("Q_Empresa");
    Q_Empresa->setDatabaseName("Data_Base");
    // Only companies the permission function answers 1 for are offered. Codes below 10 get a
    // leading zero, so 7 shows as (07) and 12 as (12). ORDER BY 2 sorts by that text, and the
    // padding keeps one-digit and two-digit codes in numeric order.
    Q_Empresa->sql().setText(
        "SELECT CODIGO_EMPRESA,\n"
        "       '(' || CASE WHEN CODIGO_EMPRESA < 10 THEN '0' END || CODIGO_EMPRESA || ') ' || RAZAO_SOCIAL "
        "RAZAO_SOCIAL\n"
        "  FROM ORVEX_FIS.EMPRESA\n"
        " WHERE ORVEX.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
        " ORDER BY 2");
    DS_Empresa = std::make_unique<db::DataSource>(Q_Empresa.get());
    DBLookupComboBox1->setListSource(DS_Empresa.get());
    DBLookupComboBox1->setKeyField("CODIGO_EMPRESA");
    DBLookupComboBox1->setListField("RAZAO_SOCIAL");

    Q_Parametros = std::make_unique<db::Query>("Q_Parametros");
    Q_Parametros->setDatabaseName("Data_Base");
    Q_Parametros->sql().setText("SELECT * FROM ORVEX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_PermissaoUsuario = std::make_unique<db::Query>("Q_PermissaoUsuario");
    Q_PermissaoUsuario->setDatabaseName("Data_Base");
    Q_PermissaoUsuario->sql().setText(
        "SELECT PERMITE_PREC_FORA_FX_LIBERACAO FROM ORVEX_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)");

    // Latest expiry date first, and among equal dates the highest ID first.
    MainTable->sql().setText(std::string("/*PRG#295*/\n") + commercial::kLiberacaoPrecoSelect +
                             " WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                             "/* Clausula WHERE */\n/* Clausula ORDER BY */\n"
                             " ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC");
    // The parameters carry field names, so :PRECO_ANTERIOR, :PRECO_LIBERADO and :DATA_VENCIMENTO
    // read the plain columns and not the captioned ones. The beforePost handler fills them just
    // before the write.
    UPD_MainTable->insertSql().setText(
        "/*PRG#295*/ INSERT INTO ORVEX_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA,\n"
        " CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO,\n"
        " PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO, COMISSAO, ALTERA_COMISSAO, PRECO_CUSTO_ANTERIOR,\n"
        " PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO, VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA,\n"
        " PESO_MINIMO_LIBERACAO, REDE, SEQUENCIAL_ITEM_PEDIDO)\n"
        "VALUES (:ID_LIBERACAO_PRECO, :CODIGO_CLIENTE, :CODIGO_EMPRESA, :CODIGO_REPRESENTANTE,\n"
        " :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :SEQUENCIAL_PRODUTO, :PRECO_ANTERIOR,\n"
        " :PRECO_LIBERADO, :DATA_VENCIMENTO, :COMISSAO, :ALTERA_COMISSAO, :PRECO_CUSTO_ANTERIOR,\n"
        " :PRECO_CUSTO_LIBERADO, :ALTERA_PRECO_CUSTO, :VENDA_LIBERADA, :LIBERADO_PRECO_FORA_ALCADA,\n"
        " :PESO_MINIMO_LIBERACAO, :REDE, :SEQUENCIAL_ITEM_PEDIDO)");
    // Client, representative, product, table, payment condition, previous price and date are not
    // in the SET list, so the row keeps those from its INSERT. The OLD_ parameter finds the row by
    // the ID it was read with.
    UPD_MainTable->modifySql().setText(
        "/*PRG#295*/ UPDATE ORVEX_VEN.LIBERACAO_PRECO SET PRECO_LIBERADO = :PRECO_LIBERADO,\n"
        " PRECO_CUSTO_LIBERADO = :PRECO_CUSTO_LIBERADO, ALTERA_PRECO_CUSTO = :ALTERA_PRECO_CUSTO,\n"
        " ALTERA_COMISSAO = :ALTERA_COMISSAO, COMISSAO = :COMISSAO, VENDA_LIBERADA = :VENDA_LIBERADA,\n"
        " LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA, PESO_MINIMO_LIBERACAO = "
        ":PESO_MINIMO_LIBERACAO,\n"
        " REDE = :REDE\n"
        "WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO");
    UPD_MainTable->deleteSql().setText(
        "/*PRG#295*/ DELETE FROM ORVEX_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = :OLD_ID_LIBERACAO_PRECO");
}

// Attaches every handler. The buttons pass themselves as sender and the menu items pass the
// matching button, because B_NovoClick tells the operations apart by comparing the sender. A menu
// item passing itself would end up in the edit branch.
TF_LiberacaoPreco::TF_LiberacaoPreco(forms::Component* owner, std::string name)
    : TCF_LiberacaoPreco(owner, std::move(name)) {
    connectFormEvents(*this);
    B_Localiza->onClick = [this](forms::Component* s) { B_LocalizaClick(s); };
    B_Novo->onClick = [this](forms::Component* s) { B_NovoClick(s); };
    B_Altera->onClick = [this](forms::Component* s) { B_NovoClick(s); };
    B_Exclui->onClick = [this](forms::Component* s) { B_NovoClick(s); };
    Novo1->onClick = [this](forms::Component*) { B_NovoClick(B_Novo); };
    Altera1->onClick = [this](forms::Component*) { B_NovoClick(B_Altera); };
    Exclui1->onClick = [this](forms::Component*) { B_NovoClick(B_Exclui); };
    B_Print->onClick = [this](forms::Component* s) { B_PrintClick(s); };
    // The sender here is the grid, which is neither the new nor the delete button, so a double
    // click edits the current release.
    DBGrid1->onDblClick = [this](forms::Component* s) { B_NovoClick(s); };
    DBGrid1->onTitleClick = [this](grid::TableView&, grid::GridColumn& c) { DBGrid1TitleClick(c); };
    DBLookupComboBox1->onCloseUp = [this](forms::Component* s) { DBLookupComboBox1CloseUp(s); };
    SpeedButton1->onClick = [this](forms::Component* s) { SpeedButton1Click(s); };
    MainTable->afterOpen = [this](db::Dataset&) { MainTableAfterOpen(); };
    MainTable->afterInsert = [this](db::Dataset&) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](db::Dataset&) {
        // The checks run before the copies below because they may replace Preço Anterior with the
        // table's price. When a check refuses the record, the exception skips the copies.
        MainTableBeforePost();
        // The shown prices and date are what is written.
        MainTable->fieldByName("PRECO_ANTERIOR").setValue(MainTable->fieldByName("Preço Anterior").value());
        MainTable->fieldByName("PRECO_LIBERADO").setValue(MainTable->fieldByName("Preço Liberado").value());
        MainTable->fieldByName("DATA_VENCIMENTO").setValue(MainTable->fieldByName("Data").value());
    };
}

// Both handlers capture this window, so they are detached before the base parts are destroyed and
// can no longer call into it.
TF_LiberacaoPreco::~TF_LiberacaoPreco() {
    MainTable->beforePost = nullptr;
    MainTable->afterInsert = nullptr;
}

void TF_LiberacaoPreco::FormCreate(forms::Component* sender) {
    TF_EntryGrid5::FormCreate(sender);
    // This window owns the editor. It is created once and reused by every operation, so code that
    // runs before this point or after FormDestroy finds no editor.
    F_LiberacaoPrecoDetalhe = forms::Form::create<TF_LiberacaoPrecoDetalhe>(this);
    // The companies must be open before the parameters are read, since reabreParametros falls back
    // to the first company of this list when the combo is empty.
    Q_Empresa->open();
    reabreParametros();
}

void TF_LiberacaoPreco::FormShow(forms::Component* sender) {
    // The combo takes the session's company first, so that the base's first
    // opening already lists it.
    DBLookupComboBox1->setKeyValue(RetornaEmpresaAtual());
    MainTable->paramByName("CODIGO_EMPRESA").setValue(empresaOuNenhuma());
    TF_EntryGrid5::FormShow(sender);
    B_Localiza->click();
}

void TF_LiberacaoPreco::FormDestroy(forms::Component* sender) {
    TF_EntryGrid5::FormDestroy(sender);
    F_LiberacaoPrecoDetalhe = nullptr;  // owned by this window
}

db::Value TF_LiberacaoPreco::EmpresaSelecionada() const { return DBLookupComboBox1->keyValue(); }

// Gives 0 when no company is chosen, so the list's parameter and a new release's CODIGO_EMPRESA
// get a number and not Null.
db::Value TF_LiberacaoPreco::empresaOuNenhuma() const {
    const db::Value empresa = EmpresaSelecionada();
    return db::isNull(empresa) ? db::Value(std::int64_t(0)) : empresa;
}

// Parameters that are closed or have no row for the company count as not decentralised; the price
// table is then looked up by its number alone.
bool TF_LiberacaoPreco::TabelaPrecoDescentralizada() const {
    if (!Q_Parametros->active() || Q_Parametros->eof()) return false;
    return valor(Q_Parametros->fieldByName("TABELA_PRECO_DESCENTRALIZADA")) == 1;
}

// Loads the parameters of the chosen company, else of the first company in the list, else of code
// 0. The list filter differs: empresaOuNenhuma goes straight to 0 without trying the first
// company.
void TF_LiberacaoPreco::reabreParametros() {
    Q_Parametros->close();
    db::Value empresa = EmpresaSelecionada();
    if (db::isNull(empresa) && Q_Empresa->active() && !Q_Empresa->eof())
        empresa = Q_Empresa->fieldByName("CODIGO_EMPRESA").value();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setValue(db::isNull(empresa) ? db::Value(std::int64_t(0)) : empresa);
    Q_Parametros->open();
}

// After the base's own handling the list is reopened for the company in the combo at this moment,
// so a caller can change the combo and then call this method.
void TF_LiberacaoPreco::B_LocalizaClick(forms::Component* sender) {
    TF_EntryGrid5::B_LocalizaClick(sender);
    MainTable->close();
    MainTable->paramByName("CODIGO_EMPRESA").setValue(empresaOuNenhuma());
    MainTable->open();
}

void TF_LiberacaoPreco::DBLookupComboBox1CloseUp(forms::Component* sender) {
    B_LocalizaClick(sender);
    // The parameters follow the company too, because the check of the price table at post depends
    // on them.
    reabreParametros();
}

void TF_LiberacaoPreco::B_NovoClick(forms::Component* sender) {
    if (sender == B_Novo) {
        F_LiberacaoPrecoDetalhe->NovoRegistro(*MainTable);
    } else if (sender == B_Exclui) {
        // The delete menu item calls this method directly, without passing through the button, so
        // the button's enabled state has to be tested here.
        if (B_Exclui->enabled()) F_LiberacaoPrecoDetalhe->ExcluiRegistro(*MainTable, true, 0);
    } else {
        F_LiberacaoPrecoDetalhe->AlteraRegistro(*MainTable);
    }
}

void TF_LiberacaoPreco::MainTableAfterOpen() {
    TF_EntryGrid5::MainTableAfterOpen();
    // Formats are set on every opening. Prices and costs show four decimals, the commission two.
    for (const char* campo : {"Preço Anterior", "Preço Liberado", "PRECO_CUSTO_ANTERIOR", "PRECO_CUSTO_LIBERADO"})
        MainTable->fieldByName(campo).setDisplayFormat("##,###,##0.0000");
    MainTable->fieldByName("Comissao").setDisplayFormat("##,###,##0.00");
    // These are the plain copies of the captioned columns. They are refreshed only at post, so
    // during an edit they can still hold the earlier values.
    for (const char* oculto : {"PRECO_ANTERIOR", "PRECO_LIBERADO", "DATA_VENCIMENTO"})
        MainTable->fieldByName(oculto).setVisible(false);
}

void TF_LiberacaoPreco::MainTableAfterInsert() {
    db::Query& t = *MainTable;
    // The ID is drawn when the insert starts, not at post, so the record has its key while it is
    // being edited.
    t.fieldByName("ID_LIBERACAO_PRECO").setAsFloat(RetornaProximoValorSequencia("ORVEX_VEN.SQ_LIBERACAO_PRECO"));
    t.fieldByName("CODIGO_EMPRESA").setValue(empresaOuNenhuma());
    // Floor drops the time of day: 45292.75 becomes 45292. AbreLiberacaoItemPedido compares the
    // expiry date with a whole day, so a time left here would keep the release from being found.
    t.fieldByName("Data").setValue(db::DateTime{std::floor(RetornaDataServidor().days)});
    for (const char* flag : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"})
        t.fieldByName(flag).setAsInteger(0);
    t.fieldByName("Usuário Liberação").setAsString(RetornaUsuario());

    // Only when the setting is the text METODO_C does a new release start from the latest one.
    // Null, a value of another type or any other text ends the method with just the defaults
    // above.
    const db::Value metodo = RetornaConfiguracao("calculo_faturamento");
    if (db::isNull(metodo) || std::get_if<std::string>(&metodo) == nullptr ||
        std::get<std::string>(metodo) != "METODO_C")
        return;
    db::Query ultima;
    ultima.setDatabaseName("Data_Base");
    // Takes the company's release with the latest expiry date, highest ID on a tie, leaving out
    // those whose price table is cancelled. NVL makes a Null CANCELADO count as not cancelled.
    ultima.sql().setText(std::string(commercial::kLiberacaoPrecoSelect) +
                         " WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(T.CANCELADO, 0) <> 1\n"
                         " ORDER BY L.DATA_VENCIMENTO DESC, L.ID_LIBERACAO_PRECO DESC");
    ultima.paramByName("CODIGO_EMPRESA").setValue(empresaOuNenhuma());
    ultima.open();
    if (ultima.eof()) return;
    // Copies who the release is for and under which table and condition, both the keys that are
    // written and the texts that are shown. Product, prices and date are not carried over.
    for (const char* campo :
         {"CODIGO_REPRESENTANTE", "CODIGO_CLIENTE", "SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
          "CODIGO_ENTIDADE_REPRESENTANTE", "Representante", "CODIGO_ENTIDADE_CLIENTE", "Cliente", "Número Tabela",
          "Tabela Preço", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO"})
        t.fieldByName(campo).setValue(ultima.fieldByName(campo).value());
}

// Shows the reason, moves the focus when the control exists and can take it, and throws db::Abort.
// It never returns, so the code after a call can rely on the refused case being gone.
void TF_LiberacaoPreco::recusa(const std::string& texto, bool erro, forms::Control* foco) {
    forms::messageDlg(texto, erro ? forms::MsgKind::error : forms::MsgKind::warning, {forms::MsgButton::ok});
    if (foco && foco->canFocus()) foco->setFocus();
    throw db::Abort();
}

// Runs before every post, for inserts and edits. The order matters: required fields come first,
// then the previous price, then the discount judged against it, and last the table, condition and
// quantity. Fields already changed when a later check refuses stay changed in the record being
// edited.
void TF_LiberacaoPreco::MainTableBeforePost() {
    db::Query& t = *MainTable;
    TF_LiberacaoPrecoDetalhe* detalhe = F_LiberacaoPrecoDetalhe;
    if (!entidadeCodigoAtiva(t.fieldByName("CODIGO_ENTIDADE_CLIENTE"))) recusa(kInativoCliente, true);
    if (!entidadeCodigoAtiva(t.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE"))) recusa(kInativoAgente, true);
    // The editor pointer may be null, in which case the message appears without moving the focus.
    if (t.fieldByName("SEQUENCIAL_PRODUTO").isNull())
        recusa("Não foi informado o produto. Por favor, verifique!", true, detalhe ? detalhe->DBEdit2 : nullptr);
    if (t.fieldByName("Preço Liberado").isNull())
        recusa("Não foi informado o Preço Liberado. Por favor, verifique!", true, detalhe ? detalhe->DBEdit4 : nullptr);
    // The mark is cleared on every post and set again further down only if this price falls
    // outside the user's bands. A release corrected to a price within them thus loses its earlier
    // mark.
    t.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setAsInteger(0);

    // The price before, from the table, for a new release or a new product or table.
    const bool insercao = t.state() == db::DatasetState::Insert;
    const db::Field& produto = t.fieldByName("SEQUENCIAL_PRODUTO");
    const db::Field& tabela = t.fieldByName("SEQUENCIAL_TABELA_PRECO");
    // An edit that keeps both product and table leaves the previous price and cost as recorded,
    // and the discount below is measured from those.
    if (insercao || !mesmoValor(produto.value(), produto.oldValue()) ||
        !mesmoValor(tabela.value(), tabela.oldValue())) {
        // The quantity counts only for tables that vary by quantity sold. With
        // VARIACAO_UNIDADE_VENDIDA 1 and a quantity of 50 the price is asked for 50; with 0 it is
        // asked for 0, whatever was typed.
        const double quantidade =
            valor(t.fieldByName("VARIACAO_UNIDADE_VENDIDA")) == 1 ? valor(t.fieldByName("PESO_MINIMO_LIBERACAO")) : 0;
        const auto preco = commercial::precoTabelaLiberacao(
            valor(tabela), valor(produto), valor(t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")), quantidade);
        // When no price is found, the previous price and cost stay as they are in the record.
        if (preco) {
            t.fieldByName("Preço Anterior").setAsFloat(preco->preco);
            t.fieldByName("PRECO_CUSTO_ANTERIOR").setAsFloat(preco->custo);
        }
    }

    // The discount is judged against the table's price as it is now.
    const auto desconto =
        commercial::calculaDesconto(valor(t.fieldByName("Preço Anterior")), valor(t.fieldByName("Preço Liberado")));
    // Without a discount result the bands are not consulted, so the release is neither refused for
    // its price nor marked as outside them.
    if (desconto) {
        // Read afresh at each post, so a permission changed while the window is open takes effect
        // on the next one. No employee row for the user means no permission.
        Q_PermissaoUsuario->close();
        Q_PermissaoUsuario->open();
        const bool permite =
            !Q_PermissaoUsuario->eof() && valor(Q_PermissaoUsuario->fieldByName("PERMITE_PREC_FORA_FX_LIBERACAO")) != 0;
        Q_PermissaoUsuario->close();
        const auto decisao = commercial::aplicaFaixas(commercial::leFaixasUsuario(), permite, *desconto,
                                                      valor(t.fieldByName("Preço Liberado")));
        // There are three outcomes: a refusal stops the post with the rule's own message, a price
        // outside the bands that is still accepted gets the mark, and anything else passes
        // unmarked.
        if (decisao.resultado == commercial::ResultadoFaixa::recusado) recusa(decisao.mensagem, false);
        t.fieldByName("Usuário Liberação").setAsString(RetornaUsuario());
        if (decisao.resultado == commercial::ResultadoFaixa::fora)
            t.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setAsInteger(1);
    }

    db::Query tp;
    tp.setDatabaseName("Data_Base");
    tp.sql().setText(
        "SELECT SEQUENCIAL_TABELA_PRECO, TIPO_PRECO FROM ORVEX_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO");
    // With decentralised tables the number alone does not settle the table, so the release's
    // company is added. The same test guards the parameter below, which exists only when this
    // condition is in the SQL.
    if (TabelaPrecoDescentralizada()) tp.sql().add(" AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    tp.paramByName("NUMERO").setValue(t.fieldByName("Número Tabela").value());
    if (TabelaPrecoDescentralizada())
        tp.paramByName("CODIGO_EMPRESA").setValue(t.fieldByName("CODIGO_EMPRESA").value());
    tp.open();
    if (tp.eof()) recusa("Tabela de Preço não existente ou não permitida para a empresa selecionada! ", true);

    // A table of type UN takes no payment condition, so one entered is erased, code and text
    // included, and not refused. For other types the condition must be valid for this client and
    // table.
    if (tp.fieldByName("TIPO_PRECO").asString() == "UN") {
        t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").clear();
        t.fieldByName("CODIGO_CONDICAO_PAGAMENTO").clear();
        t.fieldByName("Condição Pagamento").clear();
    } else if (!commercial::condicaoValida(valor(t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")),
                                           valor(t.fieldByName("CODIGO_CLIENTE")), valor(tabela))) {
        recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", false);
    }

    // A table that varies by quantity needs one above zero: 0 is refused and 0.5 passes. Other
    // tables skip this check.
    if (valor(t.fieldByName("VARIACAO_UNIDADE_VENDIDA")) == 1 && valor(t.fieldByName("PESO_MINIMO_LIBERACAO")) <= 0)
        recusa("A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique.",
               true);
}

void TF_LiberacaoPreco::SpeedButton1Click(forms::Component*) {
    std::unique_ptr<TF_LiberacaoPrecoProduto> planilha(forms::Form::create<TF_LiberacaoPrecoProduto>(this));
    planilha->showModal();
    // The sheet window is destroyed before the list is read again. The reread happens however the
    // window was closed.
    planilha.reset();
    MainTable->close();
    MainTable->open();
}

void TF_LiberacaoPreco::DBGrid1TitleClick(grid::GridColumn& column) { CliqueTitulo(column); }

void TF_LiberacaoPreco::B_PrintClick(forms::Component* sender) {
    // Points the base at this grid again before it prints.
    Grid = DBGrid1;
    TF_EntryGrid5::B_PrintClick(sender);
}

namespace commercial {

double PesoMinimoLiberacaoPedido(const std::string& tipoQtdeNegociada, double quantidadePrevista,
                                 double quantidadeItemFator) {
    if (tipoQtdeNegociada == "P") return quantidadePrevista;
    if (tipoQtdeNegociada == "I") return quantidadeItemFator;
    return 0;
}

// Finds releases made for this order item or for no item in particular; one tied to another item
// never matches. The CASE sorts the item's own release (0) before a general one (1), so the first
// row is the more specific. A Null minimum quantity is compared as 0.
const char* const kLiberacaoItemPedidoSelect =
    "SELECT /*PRG#270*/ ID_LIBERACAO_PRECO FROM ORVEX_VEN.LIBERACAO_PRECO\n"
    " WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
    "   AND SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA AND DATA_VENCIMENTO = :DATA_VENCIMENTO\n"
    "   AND NVL(PESO_MINIMO_LIBERACAO, 0) = :QUANTIDADE\n"
    "   AND (SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO OR SEQUENCIAL_ITEM_PEDIDO IS NULL)\n"
    " ORDER BY CASE WHEN SEQUENCIAL_ITEM_PEDIDO IS NULL THEN 1 ELSE 0 END";

// Expects a query that already has its database and kLiberacaoItemPedidoSelect, or SQL with the
// same parameters. It closes the query first, so one query can serve many items, and leaves it
// open on the result. Returns the first row's ID, or Null when nothing matches.
db::Value AbreLiberacaoItemPedido(db::Query& q, double cliente, double representante, double tabela, double produto,
                                  double empresa, db::DateTime data, double quantidade, double itemPedido) {
    q.close();
    q.paramByName("CODIGO_CLIENTE").setAsFloat(cliente);
    q.paramByName("CODIGO_REPRESENTANTE").setAsFloat(representante);
    q.paramByName("SEQUENCIAL_TABELA_PRECO").setAsFloat(tabela);
    q.paramByName("SEQUENCIAL_PRODUTO").setAsFloat(produto);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
    // The time is cut off, so an order dated 45292.75 looks for releases expiring on 45292.
    q.paramByName("DATA_VENCIMENTO").setAsDateTime(db::DateTime{std::floor(data.days)});
    q.paramByName("QUANTIDADE").setAsFloat(quantidade);
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(itemPedido);
    q.open();
    return q.eof() ? db::Value{} : q.fieldByName("ID_LIBERACAO_PRECO").value();
}

// One-off form of the search with a query of its own, which is gone on return. A caller going
// through many items can keep one query and use AbreLiberacaoItemPedido directly.
db::Value BuscaLiberacaoItemPedido(double cliente, double representante, double tabela, double produto, double empresa,
                                   db::DateTime data, double quantidade, double itemPedido) {
    db::Query q("Q_LiberacaoPreco");
    q.setDatabaseName("Data_Base");
    q.sql().setText(kLiberacaoItemPedidoSelect);
    return AbreLiberacaoItemPedido(q, cliente, representante, tabela, produto, empresa, data, quantidade, itemPedido);
}

// Opens the editor for one order line: on the given release if the list holds it, else on a new
// one. The list window must already have been through FormCreate, since its editor is used without
// a null test.
void LiberaPrecoItemPedido(TF_LiberacaoPreco& lista, const TLiberacaoTelaPedido& linha, const db::Value& idLiberacao) {
    TF_LiberacaoPrecoDetalhe& editor = *lista.F_LiberacaoPrecoDetalhe;
    // The line data is emptied however the function ends, including by an exception from the
    // editor, so a later edit from the list does not pick up this order's values.
    const auto esvazia = core::onScopeExit([&editor] { editor.vLiberacaoTelaPedido.clear(); });
    // The company goes in before the list is reopened, because the reopening filters by it and
    // locate searches only the rows listed.
    lista.DBLookupComboBox1->setKeyValue(std::int64_t(linha.CODIGO_EMPRESA));
    // One blank entry is created here, so front() is valid in both branches below.
    editor.vLiberacaoTelaPedido.assign(1, TLiberacaoTelaPedido{});
    lista.B_LocalizaClick(lista.B_Localiza);
    if (!db::isNull(idLiberacao) && lista.MainTable->locate("ID_LIBERACAO_PRECO", {idLiberacao})) {
        // For an existing release only the released price is handed over and the entry's other
        // values stay blank. A new release gets the whole line. A Null ID, or one missing from the
        // company's list, also leads to a new release.
        editor.vLiberacaoTelaPedido.front().PRECO_LIBERADO = linha.PRECO_LIBERADO;
        lista.B_NovoClick(lista.B_Altera);
    } else {
        editor.vLiberacaoTelaPedido.front() = linha;
        lista.B_NovoClick(lista.B_Novo);
    }
}

}  // namespace commercial
