/*
 * Builds the entry window for one transshipment load in code and keeps its descriptions, plate and
 * totals in step with the codes entered. The controls and handlers work on one shared row, the one
 * transbordo() returns. Leaving a code field, or picking a code in a search, runs that field's
 * exit handler, which looks the code up and fills the related fields. Carrier and vehicle
 * determine the capacities, so their handlers are the ones that reopen Q_Peso. The order grid and
 * the totals are loaded when the window is shown and again after the assembly dialog returns.
 */
#include "loads/U_Romaneio_Detalhe_Transbordo.h"

#include "dbutil/U_Global_Library.h"
#include "framework/C_EntryGrid2.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "loads/U_Romaneio_PesoSql.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

using namespace romaneio_detalhe;

// The constructor does not set this pointer. The destructor resets it only when it refers to the
// window being destroyed, so one instance cannot clear the pointer to another.
TF_Romaneio_Detalhe_Transbordo* F_Romaneio_Detalhe_Transbordo = nullptr;

namespace {

constexpr forms::Key kF3 = 114;

// Both joins are outer, so an order without a client or entity still gets a row, with those
// columns null. There is no filter on SITUACAO here, whereas the totals leave out orders with 'C',
// so the grid can list an order that the weights do not include.
const char* const kPedidos = R"(SELECT /*PRG # 4233*/ P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, CL.CGC,
       NVL(CL.NOME_FANTAZIA, E.FANTASIA) NOME_FANTAZIA, NVL(CL.RAZAO_SOCIAL, E.NOME) RAZAO_SOCIAL,
       ORVEX_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO) VALOR_PEDIDO, P.CODIGO_REPRESENTANTE
  FROM ORVEX_VEN.PEDIDO P
  LEFT JOIN ORVEX_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN ORVEX_VEN.ENTIDADE E ON E.ID_ENTIDADE = CL.ID_ENTIDADE
 WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
 ORDER BY P.NUMERO_PEDIDO)";

// The code has to stay the second column, because b_transportadoraClick passes 2 to the search and
// stores the result as SEQUENCIAL_TRANSPORTADORA. Carriers whose entity is absent from V_ENTIDADE
// are not offered.
const char* const kTransportadoras =
    "SELECT /*PRG # 4233*/ T.RAZAO_SOCIAL \"Razão Social\", T.SEQUENCIAL_TRANSPORTADORA \"Código\" "
    "FROM ORVEX_VEN.TRANSPORTADORA T WHERE EXISTS (SELECT 1 FROM ORVEX_VEN.V_ENTIDADE V "
    "WHERE V.ID_ENTIDADE = T.ID_ENTIDADE) AND T.RAZAO_SOCIAL LIKE :WordSearch ORDER BY 1";

// The outer joins keep vehicles that have no parameter row or no driver. Unlike the other two
// searches defined here, this one has no :WordSearch parameter and goes through pesquisaNova.
const char* const kVeiculos =
    "SELECT DISTINCT /*PRG # 4233*/ SUBSTR(ORVEX_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30) "
    "\"Descrição\", E.CODIGO_EQUIPAMENTO \"Código\", REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\", M.NOME "
    "\"Motorista\", "
    "CASE WHEN E.CONDICAO_EQUIPAMENTO = 'P' THEN 'Próprio' ELSE 'Terceiro' END \"Transporte\" "
    "FROM ORVEX_FRO.EQUIPAMENTO E LEFT JOIN ORVEX_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = "
    "E.CODIGO_EQUIPAMENTO LEFT JOIN ORVEX_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA";

// Used for the second deliverer only; the driver and the first deliverer are searched with
// kFuncionariosComEntidade.
const char* const kTodosFuncionarios =
    "SELECT /*PRG # 4233*/ F.NOME \"Nome\", F.CODIGO_FUNCIONARIO \"Código\" FROM ORVEX_RH.FUNCIONARIO F "
    "WHERE F.NOME LIKE :WordSearch ORDER BY 1";

// A field holding only blanks counts as empty, just like null.
bool vazio(const db::Field& f) { return f.isNull() || db::trimmed(f.asString()).empty(); }

forms::Label* rotulo(forms::Component* dono, forms::Control* pai, const char* texto, int x, int y, int largura) {
    auto* l = new forms::Label(dono, pai, "", texto);
    l->setBounds(x, y, largura, 16);
    return l;
}

// Accepts null and controls that cannot take the focus; the focus then stays where it is.
void foca(forms::Control* c) {
    if (c && c->canFocus()) c->setFocus();
}

}  // namespace

TF_Romaneio_Detalhe_Transbordo::TF_Romaneio_Detalhe_Transbordo(forms::Component* owner, std::string name)
    : TF_DetailGrid2(owner, std::move(name)) {
    setCaption("Detalhes Romaneio Transbordo");
    setBounds(0, 0, 760, 520);
    for (db::Query* q : {&Q_Pedido, &Q_Peso}) q->setDatabaseName("Data_Base");
    Q_Pedido.sql().setText(kPedidos);
    // The argument carries its own operator, because it is pasted directly behind
    // P.SEQUENCIAL_ROMANEIO in the SQL text.
    Q_Peso.sql().setText(loads::TotaisRomaneio("= :SEQUENCIAL_ROMANEIO"));
    Q_Peso.afterOpen = [](db::Dataset& d) { FormataTotais(d); };
    // Runs before each open of Q_Peso and copies the values from the current load row, unsaved
    // edits included, so AtualizaPeso needs no parameters. Each name must exist both as a field of
    // the load and as a parameter of the totals SQL. The type is set explicitly, so it does not
    // depend on the field having a value.
    Q_Peso.beforeOpen = [this](db::Dataset&) {
        db::Query& t = transbordo();
        const std::pair<const char*, db::DataType> parametros[] = {
            {"SEQUENCIAL_ROMANEIO", db::DataType::Float},
            {"CODIGO_VEICULO", db::DataType::Float},
            {"TIPO_TRANSPORTE", db::DataType::String},
            {"SEQUENCIAL_TRANSPORTADORA", db::DataType::Float},
        };
        for (const auto& [campo, tipo] : parametros) {
            db::Param& p = Q_Peso.paramByName(campo);
            p.setDataType(tipo);
            p.setValue(t.fieldByName(campo).value());
        }
    };

    // With an owner of another class the data source is null and the edits are created unbound;
    // transbordo() then works only if MainTable has been set.
    auto* dono = dynamic_cast<TF_Romaneio_Detalhe*>(owner);
    db::DataSource* ds = dono ? &dono->DS_RomaneioTransbordo : nullptr;
    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setAlign(forms::Align::client);
    TabSheet1 = new forms::TabSheet(this, PageControl1, "TabSheet1", "G&eral");
    TabSheet2 = new forms::TabSheet(this, PageControl1, "TabSheet2", "&Carga");
    // Both builders put their controls on the tab sheets, so the sheets have to exist first.
    criaGeral(ds);
    criaCarga();

    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onDestroy = [this](forms::Component* s) { FormDestroy(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
}

TF_Romaneio_Detalhe_Transbordo::~TF_Romaneio_Detalhe_Transbordo() {
    // DS_Pedido is a member and is destroyed right after this body, before the base class
    // destructor runs, so the grid is detached while both still exist.
    DBGrid1->setDataSource(nullptr);
    if (F_Romaneio_Detalhe_Transbordo == this) F_Romaneio_Detalhe_Transbordo = nullptr;
}

void TF_Romaneio_Detalhe_Transbordo::criaGeral(db::DataSource* ds) {
    forms::Control* p = TabSheet1;
    rotulo(this, p, "Número", 8, 8, 100);
    DBEditNumero = edicao(this, p, "DBEditNumero", ds, "SEQUENCIAL_ROMANEIO", 8, 24, 80, true);

    // One row describes a code field with its search button, read-only description and two
    // handlers. The double pointers refer to members of the window, which the loop below fills in.
    struct Codigo {
        const char* titulo;
        forms::DBEdit** edit;
        const char* nomeEdit;
        const char* campo;
        forms::SpeedButton** botao;
        const char* nomeBotao;
        forms::DBEdit** texto;
        const char* nomeTexto;
        const char* campoTexto;
        void (TF_Romaneio_Detalhe_Transbordo::*saida)(forms::Component*);
        void (TF_Romaneio_Detalhe_Transbordo::*clique)(forms::Component*);
    };
    const Codigo codigos[] = {
        {"Transportadora", &DBEditTransportadora, "DBEditTransportadora", "SEQUENCIAL_TRANSPORTADORA",
         &b_transportadora, "b_transportadora", &DBTextTransportadora, "DBTextTransportadora",
         "RAZAO_SOCIAL_TRANSPORTADORA", &TF_Romaneio_Detalhe_Transbordo::DBEditTransportadoraExit,
         &TF_Romaneio_Detalhe_Transbordo::b_transportadoraClick},
        {"Veículo", &DBEditVeiculo, "DBEditVeiculo", "CODIGO_VEICULO", &b_veiculo, "b_veiculo", &DBTextVeiculo,
         "DBTextVeiculo", "VEICULO_DESCRICAO", &TF_Romaneio_Detalhe_Transbordo::DBEditVeiculoExit,
         &TF_Romaneio_Detalhe_Transbordo::b_veiculoClick},
        {"Motorista", &DBEditMotorista, "DBEditMotorista", "CODIGO_MOTORISTA", &b_motorista, "b_motorista",
         &DBTextMotorista, "DBTextMotorista", "MOTORISTA_NOME", &TF_Romaneio_Detalhe_Transbordo::DBEditMotoristaExit,
         &TF_Romaneio_Detalhe_Transbordo::b_motoristaClick},
        {"Entregador 1", &DBEditEntregador, "DBEditEntregador", "CODIGO_ENTREGADOR", &b_entregador, "b_entregador",
         &DBTextEntregador, "DBTextEntregador", "ENTREGADOR_NOME",
         &TF_Romaneio_Detalhe_Transbordo::DBEditEntregadorExit, &TF_Romaneio_Detalhe_Transbordo::b_entregadorClick},
        {"Entregador 2", &DBE_Entregador2, "DBE_Entregador2", "CODIGO_ENTREGADOR2", &b_entregador2, "b_entregador2",
         &DBTextEntregador2, "DBTextEntregador2", "ENTREGADOR_NOME2",
         &TF_Romaneio_Detalhe_Transbordo::DBE_Entregador2Exit, &TF_Romaneio_Detalhe_Transbordo::b_entregador2Click},
    };
    // Rows are 44 pixels apart: they start at 52, 96, 140, 184 and 228, which leaves y at 272 for
    // the remarks labels and puts the memos at 288.
    int y = 52;
    // The button is created before onKeyDown captures it, so that F3 in a code field presses the
    // button beside it. The lambdas copy the handler and button pointers because the table is
    // local and gone once this method returns.
    for (const Codigo& c : codigos) {
        rotulo(this, p, c.titulo, 8, y, 120);
        *c.edit = edicao(this, p, c.nomeEdit, ds, c.campo, 8, y + 16, 80);
        *c.botao = pesquisa(this, p, c.nomeBotao, 90, y + 16);
        *c.texto = edicao(this, p, c.nomeTexto, ds, c.campoTexto, 116, y + 16, 380, true);
        (*c.edit)->onExit = [this, h = c.saida](forms::Component* s) { (this->*h)(s); };
        (*c.botao)->onClick = [this, h = c.clique](forms::Component* s) { (this->*h)(s); };
        (*c.edit)->onKeyDown = [this, b = *c.botao](forms::Component*, forms::Key& k, forms::ShiftState) { f3(k, b); };
        y += 44;
    }
    rotulo(this, p, "Placa Veículo / UF", 510, 52, 140);
    DBEditPlaca = edicao(this, p, "DBEditPlaca", ds, "PLACA_VEICULO", 510, 68, 90);
    DBEditPlaca->setCharCase(forms::CharCase::upper);
    DBEditUF = edicao(this, p, "DBEditUF", ds, "UF_PLACA", 604, 68, 40);
    DBEditUF->setCharCase(forms::CharCase::upper);
    DBEditUF->setMaxLength(2);

    rotulo(this, p, "Observações", 8, y, 200);
    DBMemo1 = new forms::DBMemo(this, p, "DBMemo1");
    DBMemo1->setBounds(8, y + 16, 360, 96);
    DBMemo1->setDataSource(ds);
    DBMemo1->setDataField("OBSERVACOES");
    DBMemo1->setMaxLength(512);
    rotulo(this, p, "Observações Nota", 378, y, 200);
    DBMemo2 = new forms::DBMemo(this, p, "DBMemo2");
    DBMemo2->setBounds(378, y + 16, 360, 96);
    DBMemo2->setDataSource(ds);
    DBMemo2->setDataField("OBSERVACAO_NOTA_GERAL");
    DBMemo2->setMaxLength(512);
    DBMemo2->setHint(
        "A mensagem contida neste campo será impressa em todas \n"
        "as notas fiscais do romaneio.");
}

void TF_Romaneio_Detalhe_Transbordo::criaCarga() {
    pnlTotais = new forms::Panel(this, TabSheet2, "pnlTotais");
    pnlTotais->setAlign(forms::Align::top);
    pnlTotais->setBounds(0, 0, 740, 56);
    const std::pair<const char*, const char*> totais[] = {
        {"Bruto (Kg)", "PESO_BRUTO"},
        {"Capacidade (Kg)", "CAPACIDADE_CARGA"},
        {"Disponível (Kg)", "CAPACIDADE_DISPONIVEL"},
        {"Bruto (m³)", "VOLUME_M3"},
        {"Capacidade (m³)", "CAPACIDADE_M3"},
        {"Disponível (m³)", "CAPACIDADE_DISPONIVEL_M3"},
    };
    // Six boxes of 116 pixels at a step of 122 begin at 8 and end at 734, just inside the panel
    // width of 740, so a further total would not fit.
    int x = 8;
    for (const auto& [titulo, campo] : totais) {
        rotulo(this, pnlTotais, titulo, x, 6, 116);
        // The control name is "DBEdit" plus the field, for instance DBEditPESO_BRUTO. The
        // temporary string behind c_str() lives only until this statement ends.
        forms::DBEdit* e =
            edicao(this, pnlTotais, (std::string("DBEdit") + campo).c_str(), &DS_Peso, campo, x, 24, 116, true);
        e->setAlignment(forms::TextAlignment::right);
        e->showDisplayText = true;
        x += 122;
    }
    pnlBotoes = new forms::Panel(this, TabSheet2, "pnlBotoes");
    pnlBotoes->setAlign(forms::Align::bottom);
    pnlBotoes->setBounds(0, 0, 740, 32);
    b_montagem = new forms::SpeedButton(this, pnlBotoes, "b_montagem", "&Montagem");
    b_montagem->setBounds(4, 4, 100, 24);
    b_montagem->onClick = [this](forms::Component* s) { b_montagemClick(s); };

    DBGrid1 = new grid::TableView(this, TabSheet2, "DBGrid1");
    DBGrid1->setAlign(forms::Align::client);
    DBGrid1->setDataSource(&DS_Pedido);
    DBGrid1->setReadOnly(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    const Coluna colunas[] = {
        {"NUMERO_PEDIDO", "Pedido", 70},      {"CGC", "CNPJ", 120},
        {"NOME_FANTAZIA", "Fantasia", 130},   {"RAZAO_SOCIAL", "Cliente", 210},
        {"VALOR_PEDIDO", "Valor Total", 100}, {"CODIGO_REPRESENTANTE", "Agente", 60},
    };
    for (const Coluna& c : colunas) {
        grid::GridColumn& coluna = DBGrid1->createColumn(std::string("DBGrid1") + c.campo, c.campo);
        coluna.setCaption(c.titulo);
        coluna.setWidth(c.largura);
    }
    DBGrid1->columnByFieldName("VALOR_PEDIDO")->setDisplayFormat("#,###,###,##0.00");
    DBGrid1->onTitleClick = [](grid::TableView& g, grid::GridColumn& c) { OrdenaColunaGrid(g, c); };
    // Double click and the popup entry both go through the button, so disabling b_montagem blocks
    // all three ways into the dialog.
    DBGrid1->onDblClick = [this](forms::Component*) {
        if (b_montagem->enabled()) b_montagem->click();
    };
    Detalhes1 = new forms::MenuItem(this, PopupMenu2, "Detalhes1", "&Detalhes", "Enter");
    Detalhes1->onClick = [this](forms::Component*) {
        if (b_montagem->enabled()) b_montagem->click();
    };
    // Modifica1 and Exclui1 are inherited entries that do not apply to this read-only list; orders
    // are handled through the assembly dialog instead.
    Modifica1->setEnabled(false);
    Exclui1->setEnabled(false);
    Exclui1->setVisible(false);
    DBGrid1->setPopupMenu(PopupMenu2);
}

TF_Romaneio_Detalhe* TF_Romaneio_Detalhe_Transbordo::detalhe() const {
    return dynamic_cast<TF_Romaneio_Detalhe*>(owner());
}

// Gives the row that the handlers read and write: MainTable when it is set, otherwise the owner's
// Q_RomaneioTransbordo. It throws when neither is available, so callers need no null test.
db::Query& TF_Romaneio_Detalhe_Transbordo::transbordo() const {
    if (MainTable) return *MainTable;
    if (TF_Romaneio_Detalhe* d = detalhe()) return d->Q_RomaneioTransbordo;
    throw std::logic_error("The transshipment header has no load to work on");
}

// Ignored while the button is disabled, so the key cannot open a search that the button would
// refuse.
void TF_Romaneio_Detalhe_Transbordo::f3(forms::Key key, forms::SpeedButton* botao) {
    if (key == kF3 && botao->enabled()) botao->click();
}

void TF_Romaneio_Detalhe_Transbordo::FormCreate(forms::Component* sender) {
    TF_DetailGrid2::FormCreate(sender);
    // Created once and reused by each b_montagemClick, which relies on it without a null test.
    dialogo_ = forms::Form::create<TF_Romaneio_Detalhe_Pedido_Transbordo>(this);
}

void TF_Romaneio_Detalhe_Transbordo::FormDestroy(forms::Component*) {
    if (dialogo_) forms::Component::destroy(dialogo_);
    // Nulling the pointer lets a second call skip the destroy and makes dialogo() return null
    // instead of a dangling pointer.
    dialogo_ = nullptr;
}

void TF_Romaneio_Detalhe_Transbordo::FormShow(forms::Component* sender) {
    PageControl1->setActivePage(TabSheet1);
    // Set ahead of the base handler so that it is already in place when that runs.
    FirstTabField = DBEditTransportadora;
    TF_DetailGrid2::FormShow(sender);
    // The window is kept between uses and may now stand on another load, so both queries are
    // reopened at each show.
    AtualizaPedidos();
    AtualizaPeso();
}

void TF_Romaneio_Detalhe_Transbordo::AtualizaPedidos() {
    Q_Pedido.close();
    // The load number is copied here, so moving to another row does not change the grid until this
    // method runs again. A null number matches no order and leaves the grid empty.
    Q_Pedido.paramByName("SEQUENCIAL_ROMANEIO").setValue(transbordo().fieldByName("SEQUENCIAL_ROMANEIO").value());
    Q_Pedido.open();
}

void TF_Romaneio_Detalhe_Transbordo::AtualizaPeso() {
    // The close is needed for the new open to run beforeOpen again and pick up changed codes from
    // the load row.
    Q_Peso.close();
    Q_Peso.open();
}

void TF_Romaneio_Detalhe_Transbordo::b_montagemClick(forms::Component*) {
    // edit() comes after Grava(), so the row is put into edit state just before the dialog runs.
    // Orders and totals are read again afterwards because the dialog can change what the load
    // contains.
    Grava();
    transbordo().edit();
    dialogo_->Executa();
    AtualizaPedidos();
    AtualizaPeso();
}

// ---- exits

void TF_Romaneio_Detalhe_Transbordo::DBEditTransportadoraExit(forms::Component*) {
    db::Query& r = transbordo();
    const db::Field& codigo = r.fieldByName("SEQUENCIAL_TRANSPORTADORA");
    // An emptied code also drops the old name, and the totals are reopened because the former
    // carrier's capacity no longer applies.
    if (vazio(codigo)) {
        r.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").clear();
        AtualizaPeso();
        return;
    }
    auto t = consulta("Q_Transportadora",
                      "SELECT /*PRG # 4233*/ T.RAZAO_SOCIAL, T.GERAR_CONHECIMENTO_TRANSPORTE, T.ID_ENTIDADE, "
                      "T.PLACA_VEICULO, T.UF_PLACA FROM ORVEX_VEN.TRANSPORTADORA T "
                      "WHERE T.SEQUENCIAL_TRANSPORTADORA = :CODIGO");
    t->paramByName("CODIGO").setAsFloat(codigo.asFloat());
    t->open();
    if (!t->isEmpty()) {
        r.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").setValue(t->fieldByName("RAZAO_SOCIAL").value());
        const db::Field& entidade = t->fieldByName("ID_ENTIDADE");
        // A carrier without an entity skips this check. For an inactive one, Abort leaves the
        // handler after the message, so the freight check and the plate are not reached; the code
        // and name stay in the row.
        if (!entidade.isNull() && EntidadeAtiva(entidade.asFloat()) == 0) {
            mensagem(kTransportadoraInativa, forms::MsgKind::error);
            foca(DBEditTransportadora);
            throw db::Abort();
        }
    } else {
        r.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").clear();
    }
    // The lookup is for this carrier within the load's own CODIGO_EMPRESA. A row whose
    // ID_CALCULO_TRANSBORDO is null counts the same as no row.
    auto frete = consulta("Q_FreteTransbordo",
                          "SELECT F.ID_CALCULO_TRANSBORDO FROM ORVEX_VEN.TRANSPORTADORA_FRETE_VENDA F "
                          "WHERE F.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA "
                          "AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    frete->paramByName("SEQUENCIAL_TRANSPORTADORA").setAsFloat(codigo.asFloat());
    frete->paramByName("CODIGO_EMPRESA").setValue(r.fieldByName("CODIGO_EMPRESA").value());
    frete->open();
    if (frete->isEmpty() || frete->fieldByName("ID_CALCULO_TRANSBORDO").isNull()) {
        mensagem(kSemFreteTransbordo, forms::MsgKind::error);
        return;
    }
    // A plate already present on a stored load is kept, while a load still being inserted takes
    // the plate of each carrier entered. Plate and state are copied together so that they remain a
    // pair.
    if (!t->isEmpty() && (vazio(r.fieldByName("PLACA_VEICULO")) || r.state() == db::DatasetState::Insert)) {
        r.fieldByName("PLACA_VEICULO").setValue(t->fieldByName("PLACA_VEICULO").value());
        r.fieldByName("UF_PLACA").setValue(t->fieldByName("UF_PLACA").value());
    }
    AtualizaPeso();
}

void TF_Romaneio_Detalhe_Transbordo::DBEditVeiculoExit(forms::Component*) {
    db::Query& r = transbordo();
    const db::Field& veiculo = r.fieldByName("CODIGO_VEICULO");
    if (!vazio(veiculo)) {
        // A select from DUAL returns one row whatever the code, so the description is read without
        // an empty test.
        auto e = consulta("Q_DescricaoVeiculo",
                          "SELECT SUBSTR(ORVEX_FRO.DESCRICAO_EQUIPAMENTO(:CODIGO), 1, 30) DESCRICAO FROM DUAL");
        e->paramByName("CODIGO").setAsFloat(veiculo.asFloat());
        e->open();
        r.fieldByName("VEICULO_DESCRICAO").setValue(e->fieldByName("DESCRICAO").value());
    } else {
        r.fieldByName("VEICULO_DESCRICAO").clear();
    }
    // Placed before the early returns, so the totals follow the vehicle on each path, including an
    // emptied code.
    AtualizaPeso();
    // Crew defaults are proposed only for a filled vehicle while driver and first deliverer are
    // both empty. If either is filled, crew and plate are left alone.
    if (!vazio(r.fieldByName("CODIGO_MOTORISTA")) || !vazio(r.fieldByName("CODIGO_ENTREGADOR")) || vazio(veiculo))
        return;

    // The joins are inner, so a row comes back only when the vehicle's parameters name both a
    // driver and a deliverer found in FUNCIONARIO. If just one is set, the result is empty and the
    // code goes on to the plate alone.
    auto p = consulta("Q_ParametroEquipamento",
                      "SELECT /*PRG # 4233*/ PE.CODIGO_MOTORISTA, PE.CODIGO_ENTREGADOR, "
                      "REPLACE(E.NUMERO_PLACA, '-', ' ') PLACA, E.UF_PLACA FROM ORVEX_VEN.PARAMETRO_EQUIPAMENTO PE, "
                      "ORVEX_RH.FUNCIONARIO M, ORVEX_RH.FUNCIONARIO EN, ORVEX_FRO.EQUIPAMENTO E "
                      "WHERE PE.CODIGO_EQUIPAMENTO = :CODIGO AND M.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA "
                      "AND EN.CODIGO_FUNCIONARIO = PE.CODIGO_ENTREGADOR "
                      "AND E.CODIGO_EQUIPAMENTO = PE.CODIGO_EQUIPAMENTO");
    p->paramByName("CODIGO").setAsFloat(veiculo.asFloat());
    p->open();
    if (!p->isEmpty()) {
        r.fieldByName("CODIGO_MOTORISTA").setValue(p->fieldByName("CODIGO_MOTORISTA").value());
        // Assigning the field does not make the user leave the control, so the exit handlers are
        // called by hand to process the new codes.
        DBEditMotoristaExit(DBEditMotorista);
        r.fieldByName("CODIGO_ENTREGADOR").setValue(p->fieldByName("CODIGO_ENTREGADOR").value());
        DBEditEntregadorExit(DBEditEntregador);
        if (vazio(r.fieldByName("PLACA_VEICULO"))) {
            r.fieldByName("PLACA_VEICULO").setValue(p->fieldByName("PLACA").value());
            r.fieldByName("UF_PLACA").setValue(p->fieldByName("UF_PLACA").value());
        }
        return;
    }
    // Without crew defaults the plate still comes from the vehicle itself, with the hyphen turned
    // into a space: ABC-1234 becomes ABC 1234.
    if (vazio(r.fieldByName("PLACA_VEICULO"))) {
        auto e = consulta("Q_Equipamento",
                          "SELECT REPLACE(E.NUMERO_PLACA, '-', ' ') PLACA, E.UF_PLACA FROM ORVEX_FRO.EQUIPAMENTO E "
                          "WHERE E.CODIGO_EQUIPAMENTO = :CODIGO");
        e->paramByName("CODIGO").setAsFloat(veiculo.asFloat());
        e->open();
        if (!e->isEmpty()) {
            r.fieldByName("PLACA_VEICULO").setValue(e->fieldByName("PLACA").value());
            r.fieldByName("UF_PLACA").setValue(e->fieldByName("UF_PLACA").value());
        }
    }
    // Both codes are already empty by the test above, so what matters here is removing names left
    // over from an earlier crew.
    for (const char* c : {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "MOTORISTA_NOME", "ENTREGADOR_NOME"})
        r.fieldByName(c).clear();
}

void TF_Romaneio_Detalhe_Transbordo::DBEditMotoristaExit(forms::Component*) {
    // Driver and deliverers share funcionario(); each handler passes its own code field, name
    // field, inactive message and edit.
    funcionario(transbordo(), "CODIGO_MOTORISTA", "MOTORISTA_NOME", kMotoristaInativo, DBEditMotorista);
}

void TF_Romaneio_Detalhe_Transbordo::DBEditEntregadorExit(forms::Component*) {
    funcionario(transbordo(), "CODIGO_ENTREGADOR", "ENTREGADOR_NOME", kEntregadorInativo, DBEditEntregador);
}

void TF_Romaneio_Detalhe_Transbordo::DBE_Entregador2Exit(forms::Component*) {
    funcionario(transbordo(), "CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", kEntregadorInativo, DBE_Entregador2);
}

// ---- look-ups

void TF_Romaneio_Detalhe_Transbordo::b_transportadoraClick(forms::Component*) {
    foca(DBEditTransportadora);
    const db::Value v = pesquisaAntiga(kTransportadoras, 2);
    // Null means that nothing was picked, and the row stays as it was. The other searches follow
    // the same pattern.
    if (db::isNull(v)) return;
    transbordo().fieldByName("SEQUENCIAL_TRANSPORTADORA").setValue(v);
    // The value was set by code, so the exit handler is called directly and the dependent fields
    // are updated at once.
    DBEditTransportadoraExit(DBEditTransportadora);
}

void TF_Romaneio_Detalhe_Transbordo::b_veiculoClick(forms::Component*) {
    foca(DBEditVeiculo);
    const db::Value v = pesquisaNova(kVeiculos, 2, 1);
    if (db::isNull(v)) return;
    transbordo().fieldByName("CODIGO_VEICULO").setValue(v);
    // This can also fill crew and plate, under the conditions tested in DBEditVeiculoExit.
    DBEditVeiculoExit(DBEditVeiculo);
}

void TF_Romaneio_Detalhe_Transbordo::b_motoristaClick(forms::Component*) {
    foca(DBEditMotorista);
    const db::Value v = pesquisaAntiga(kFuncionariosComEntidade, 2);
    if (db::isNull(v)) return;
    transbordo().fieldByName("CODIGO_MOTORISTA").setValue(v);
    DBEditMotoristaExit(DBEditMotorista);
}

void TF_Romaneio_Detalhe_Transbordo::b_entregadorClick(forms::Component*) {
    foca(DBEditEntregador);
    const db::Value v = pesquisaAntiga(kFuncionariosComEntidade, 2);
    if (db::isNull(v)) return;
    transbordo().fieldByName("CODIGO_ENTREGADOR").setValue(v);
    DBEditEntregadorExit(DBEditEntregador);
}

void TF_Romaneio_Detalhe_Transbordo::b_entregador2Click(forms::Component*) {
    foca(DBE_Entregador2);
    const db::Value v = pesquisaAntiga(kTodosFuncionarios, 2);
    if (db::isNull(v)) return;
    transbordo().fieldByName("CODIGO_ENTREGADOR2").setValue(v);
    DBE_Entregador2Exit(DBE_Entregador2);
}
