/*
 * Moves authorised invoices, with their orders, between a master load and its transshipment load,
 * or hands the work to the load assembly dialog when the master's ALTERA_TRANSBORDO is null or not
 * above zero. Executa picks the path and FormShow prepares the invoice one. Two lists run one
 * statement, bound by AbreNotas to one load each; their SELECIONA ticks live only in the open
 * datasets. The buttons count the ticks, then transfereNotas has moveNotas update the tables row
 * by row and reopens both lists, which also clears the ticks. FormCreate must run before Executa,
 * since it creates the assembly dialog.
 */
#include "loads/U_Romaneio_Detalhe_Pedido_Transbordo.h"

#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "loads/U_Romaneio_Detalhe_Transbordo.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <vector>

using namespace romaneio_detalhe;

namespace {

// Authorised invoices whose order is on the bound load and whose invoice
// load belongs to the company; invoices of re-delivery orders controlled
// for the load are left out.
const char* const kNotas =
    R"(SELECT /*PRG # 4232*/ 0 SELECIONA, P.SEQUENCIAL_PEDIDO, NS.NOTA_SAIDA NOTA_SAIDA, NS.ESPECIE,
       NS.DATA_EMISSAO, NS.VALOR_TOTAL, P.CODIGO_CLIENTE, CL.RAZAO_SOCIAL, CL.NOME_FANTAZIA,
       CL.ID_SETOR_ENTREGA, SE.DESCRICAO SETOR_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE CL.CODIGO_CIDADE END CODIGO_CIDADE,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CEP ELSE CL.CEP END CEP_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.ENDERECO || ', ' || LE.NUMERO
            ELSE CL.ENDERECO || ', ' || CL.NUMERO END ENDERECO_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE CL.BAIRRO END BAIRRO_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CI.DESCRICAO END CIDADE_LOCAL_ENTREGA,
       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.UF ELSE CL.UF END UF_LOCAL_ENTREGA,
       P.ID_ESPECIE_COBRANCA, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, NS.SEQUENCIAL_NOTA_SAIDA
  FROM ORVEX_MAT.NOTA_SAIDA NS
  JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
  JOIN ORVEX_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
  LEFT JOIN ORVEX_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = CL.ID_SETOR_ENTREGA
  LEFT JOIN ORVEX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = CL.CODIGO_CIDADE
  LEFT JOIN ORVEX_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
 WHERE NS.SITUACAO = 'I'
   AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND NOT (NVL(P.REENTREGA, 0) = 1
            AND EXISTS (SELECT 1 FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CPE
                         WHERE CPE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                           AND CPE.SEQUENCIAL_ROMANEIO_REENTREGA = :SEQUENCIAL_ROMANEIO))
 ORDER BY P.SEQUENCIAL_PEDIDO)";

const char* const kSemNotaTransbordo = "Atenção! É ncessário selecionar ao menos um pedido para realizar o Transbordo.";
const char* const kSemNotaDesfazer = "Atenção! É ncessário selecionar ao menos um pedido para Desfazer o Transbordo.";

// Null becomes empty text, so the group captions can still be put together when a load number is
// missing.
std::string texto(const db::Value& v) { return db::isNull(v) ? std::string() : db::toText(v); }

// A null SELECIONA counts as unticked, and so does a value other than 1.
bool marcada(const db::Field& f) { return !f.isNull() && f.asInteger() == 1; }

// Walks the rows of a list setting SELECIONA by `marca(old)`, without
// screen updates, then returns to the row that was current.
template <typename F>
void marcaNotas(db::Query& q, F marca) {
    // Without an open list and at least one row there is no position to bookmark and nothing to
    // mark.
    if (!q.active() || q.isEmpty()) return;
    const db::Bookmark atual = q.bookmark();
    q.disableControls();
    // Runs on every way out, an exception during the walk included. The row is restored before the
    // controls are enabled, so the grid redraws at the user's row and not at the end of the list.
    core::ScopeGuard volta([&] {
        q.gotoBookmark(atual);
        q.enableControls();
    });
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        db::Field& f = q.fieldByName("SELECIONA");
        // The callback gets the row's old state and returns the new 1 or 0; that lets one walk
        // serve select all, select none and invert.
        f.setAsInteger(marca(marcada(f)));
        q.post();
    }
}

}  // namespace

TF_Romaneio_Detalhe_Pedido_Transbordo::TF_Romaneio_Detalhe_Pedido_Transbordo(forms::Component* owner, std::string name)
    : TF_Single_Form(owner, std::move(name)) {
    setCaption("Pedidos");
    setBounds(0, 0, 1000, 640);
    for (db::Query* q : {&Q_NotasFiscaisAutorizadas, &Q_NovoRomaneio}) {
        q->setDatabaseName("Data_Base");
        // Both lists share this text and differ only in the load bound to it. A row is listed by
        // the load on the order, while the company is checked through the load on the invoice, so
        // a move has to change both records for the row to change lists properly.
        q->sql().setText(kNotas);
        // Ticks stay in the dialog: nothing writes them back.
        q->setCachedUpdates(true);
        // The fields are set up after each opening, when the dataset has them. Only SELECIONA
        // stays editable, because the grid's check box and marcaNotas both write to it.
        q->afterOpen = [](db::Dataset& d) {
            for (int i = 0; i < d.fieldCount(); ++i)
                if (d.field(i).fieldName() != "SELECIONA") d.field(i).setReadOnly(true);
        };
    }

    PageControl1 = new forms::PageControl(this, this, "PageControl1");
    PageControl1->setAlign(forms::Align::client);
    tabNotasFiscais = new forms::TabSheet(this, PageControl1, "tabNotasFiscais", "Notas Fiscais Autorizadas");

    GroupNotasDisponiveis = new forms::GroupBox(this, tabNotasFiscais, "GroupNotasDisponiveis");
    GroupNotasDisponiveis->setAlign(forms::Align::top);
    GroupNotasDisponiveis->setBounds(0, 0, 980, 260);
    view_NotasFiscaisAutorizadas =
        criaLista(GroupNotasDisponiveis, "view_NotasFiscaisAutorizadas", &DS_NotasFiscaisAutorizadas);
    PanelSelecaoDisponiveis = criaSelecao(GroupNotasDisponiveis, "PanelSelecaoDisponiveis", Q_NotasFiscaisAutorizadas);

    PanelMovimento = new forms::Panel(this, tabNotasFiscais, "PanelMovimento");
    PanelMovimento->setAlign(forms::Align::top);
    PanelMovimento->setBounds(0, 260, 980, 34);
    B_AdicionaNovoRomaneio = new forms::Button(this, PanelMovimento, "B_AdicionaNovoRomaneio", "&Adiciona");
    B_AdicionaNovoRomaneio->setBounds(380, 4, 100, 26);
    B_AdicionaNovoRomaneio->onClick = [this](forms::Component* s) { B_AdicionaNovoRomaneioClick(s); };
    B_RemoveNovoRomaneio = new forms::Button(this, PanelMovimento, "B_RemoveNovoRomaneio", "&Remove");
    B_RemoveNovoRomaneio->setBounds(490, 4, 100, 26);
    B_RemoveNovoRomaneio->onClick = [this](forms::Component* s) { B_RemoveNovoRomaneioClick(s); };

    GroupNovoRomaneio = new forms::GroupBox(this, tabNotasFiscais, "GroupNovoRomaneio");
    GroupNovoRomaneio->setAlign(forms::Align::client);
    view_NovoRomaneio = criaLista(GroupNovoRomaneio, "view_NovoRomaneio", &DS_NovoRomaneio);
    PanelSelecaoNovo = criaSelecao(GroupNovoRomaneio, "PanelSelecaoNovo", Q_NovoRomaneio);

    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
}

// The data sources are members, destroyed as soon as this body ends and before the base class. The
// grids are unbound here so that they don't keep pointers to them.
TF_Romaneio_Detalhe_Pedido_Transbordo::~TF_Romaneio_Detalhe_Pedido_Transbordo() {
    view_NotasFiscaisAutorizadas->setDataSource(nullptr);
    view_NovoRomaneio->setDataSource(nullptr);
}

// Creates one invoice grid. Column names take the grid's name as prefix, as in
// view_NovoRomaneioVALOR_TOTAL, so the two grids under the same owner don't clash.
grid::TableView* TF_Romaneio_Detalhe_Pedido_Transbordo::criaLista(forms::GroupBox* grupo, const char* nome,
                                                                  db::DataSource* ds) {
    auto* g = new grid::TableView(this, grupo, nome);
    g->setAlign(forms::Align::client);
    g->setDataSource(ds);
    g->setImmediatePost(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // Three columns share the caption "Código" (customer, delivery sector and kind of charge), so
    // code has to find a column by its field name and not by its caption.
    const Coluna colunas[] = {
        {"SELECIONA", "", 24},
        {"SEQUENCIAL_PEDIDO", "Pedido", 60},
        {"NOTA_SAIDA", "Documento", 80},
        {"ESPECIE", "Espécie", 55},
        {"DATA_EMISSAO", "Emissão", 82},
        {"VALOR_TOTAL", "Valor", 85},
        {"CODIGO_CLIENTE", "Código", 55},
        {"RAZAO_SOCIAL", "Razão Social", 200},
        {"NOME_FANTAZIA", "Nome Fantasia", 120},
        {"ID_SETOR_ENTREGA", "Código", 50},
        {"SETOR_ENTREGA", "Setor de Entrega", 110},
        {"CODIGO_CIDADE", "CODIGO_CIDADE", 40},
        {"CEP_LOCAL_ENTREGA", "CEP", 75},
        {"ENDERECO_LOCAL_ENTREGA", "Endereço", 180},
        {"BAIRRO_LOCAL_ENTREGA", "Bairro", 100},
        {"CIDADE_LOCAL_ENTREGA", "Cidade", 110},
        {"UF_LOCAL_ENTREGA", "UF", 30},
        {"ID_ESPECIE_COBRANCA", "Código", 50},
        {"DESCRICAO_ESPECIE_COBRANCA", "Espécie de Cobrança", 130},
        {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", 40},
    };
    for (const Coluna& c : colunas) {
        grid::GridColumn& coluna = g->createColumn(std::string(nome) + c.campo, c.campo);
        coluna.setCaption(c.titulo);
        coluna.setWidth(c.largura);
    }
    // The checked and unchecked values must stay the 1 and 0 that marcaNotas writes and marcada
    // tests.
    g->columnByFieldName("SELECIONA")->setCheckBox("1", "0");
    g->columnByFieldName("DATA_EMISSAO")->setDisplayFormat("dd/mm/yyyy");
    g->columnByFieldName("VALOR_TOTAL")->setDisplayFormat("#,###,###,##0.00");
    g->columnByFieldName("CODIGO_CIDADE")->setVisible(false);
    // Hidden from the user only: moveNotas reads this key from the query to find the invoice to
    // update.
    g->columnByFieldName("SEQUENCIAL_NOTA_SAIDA")->setVisible(false);
    return g;
}

// Creates the strip with the three selection buttons under a grid. The click handlers keep a
// reference to `lista`, so it must live as long as the buttons; the constructor passes the form's
// own query members.
forms::Panel* TF_Romaneio_Detalhe_Pedido_Transbordo::criaSelecao(forms::GroupBox* grupo, const char* nome,
                                                                 db::Query& lista) {
    auto* p = new forms::Panel(this, grupo, nome);
    p->setAlign(forms::Align::bottom);
    p->setBounds(0, 0, 980, 30);
    const std::string prefixo(nome);
    auto* todos = new forms::Button(this, p, prefixo + "Todos", "Todos");
    todos->setBounds(4, 3, 80, 24);
    todos->setHint("Selecionar Todos");
    todos->onClick = [this, &lista](forms::Component*) { MarcaNotas(lista, 1); };
    auto* nenhum = new forms::Button(this, p, prefixo + "Nenhum", "Nenhum");
    nenhum->setBounds(88, 3, 80, 24);
    nenhum->setHint("Desmarcar Todos");
    nenhum->onClick = [this, &lista](forms::Component*) { MarcaNotas(lista, 0); };
    auto* inverte = new forms::Button(this, p, prefixo + "Inverte", "Inverter");
    inverte->setBounds(172, 3, 80, 24);
    inverte->setHint("Inverter Seleção");
    inverte->onClick = [this, &lista](forms::Component*) { InverteMarcaNotas(lista); };
    return p;
}

// The assembly dialog is created once, with this form as its owner, and reused for each showing in
// order mode.
void TF_Romaneio_Detalhe_Pedido_Transbordo::FormCreate(forms::Component* sender) {
    TF_Single_Form::FormCreate(sender);
    montagem_ =
        forms::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>(this, "F_Romaneio_Detalhe_Pedido_Transbordo_Pedidos");
}

// Decides the mode afresh on each run, because the master load may have changed since the last
// one. A value of 1 opens this form on the invoices, while 0, null or an absent field opens the
// assembly dialog instead. With no master load form there is no load to hand over, so this form is
// shown by itself.
void TF_Romaneio_Detalhe_Pedido_Transbordo::Executa() {
    const db::Field* altera = F_Romaneio ? F_Romaneio->Q_Romaneio.findField("ALTERA_TRANSBORDO") : nullptr;
    modoNotas_ = altera && !altera->isNull() && altera->asFloat() > 0;
    if (modoNotas_ || !F_Romaneio) {
        showModal();
        return;
    }
    // The owner need not be the transshipment header. If it is another component the cast gives
    // null, and the assembly dialog gets no weight source and a callback that does nothing.
    auto* cabecalho = dynamic_cast<TF_Romaneio_Detalhe_Transbordo*>(owner());
    // Set before every showing, since the assembly dialog is kept between runs and would otherwise
    // still hold the load of the previous one.
    montagem_->carga = CargaMontagem::doTransbordo(*F_Romaneio, romaneioTransbordo(),
                                                   cabecalho ? &cabecalho->DS_Peso : nullptr, [cabecalho] {
                                                       if (cabecalho) cabecalho->AtualizaPeso();
                                                   });
    montagem_->showModal();
}

// Gives a null value when the load form doesn't exist; AbreNotas then binds null, and as an SQL
// comparison with null is not true, the list opens empty.
db::Value TF_Romaneio_Detalhe_Pedido_Transbordo::romaneioMestre() const {
    return F_Romaneio ? F_Romaneio->Q_Romaneio.fieldByName("SEQUENCIAL_ROMANEIO").value() : db::Value{};
}

db::Value TF_Romaneio_Detalhe_Pedido_Transbordo::empresaMestre() const {
    return F_Romaneio ? F_Romaneio->Q_Romaneio.fieldByName("CODIGO_EMPRESA").value() : db::Value{};
}

// Read from the current row of the detail form's Q_RomaneioTransbordo at each call, so the result
// follows that query's position.
db::Value TF_Romaneio_Detalhe_Pedido_Transbordo::romaneioTransbordo() const {
    return F_Romaneio_Detalhe ? F_Romaneio_Detalhe->Q_RomaneioTransbordo.fieldByName("SEQUENCIAL_ROMANEIO").value()
                              : db::Value{};
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::FormShow(forms::Component* sender) {
    TF_Single_Form::FormShow(sender);
    const db::Field* altera = F_Romaneio ? F_Romaneio->Q_Romaneio.findField("ALTERA_TRANSBORDO") : nullptr;
    // The same test as in Executa, repeated because the form can be shown without going through
    // it. Change both together, or the chosen window and the visible tab may disagree.
    modoNotas_ = altera && !altera->isNull() && altera->asFloat() > 0;
    tabNotasFiscais->setTabVisible(modoNotas_);
    if (!modoNotas_) return;
    // The tab is made visible first, then activated; outside invoice mode the method has already
    // returned and the lists stay unopened.
    PageControl1->setActivePage(tabNotasFiscais);
    setCaption("Transbordo de Notas Autorizadas");
    // Splits the tab evenly by its present height: at 600 the upper group gets 300, the button
    // strip 34, and the client-aligned lower group the remaining 266.
    GroupNotasDisponiveis->setBounds(0, 0, GroupNotasDisponiveis->width(), tabNotasFiscais->height() / 2);
    AbreNotas();
}

// Binds the upper list to the master load and the lower one to the transshipment load. It can be
// called again at any time after a move, as each query is closed, rebound and opened anew.
void TF_Romaneio_Detalhe_Pedido_Transbordo::AbreNotas() {
    const std::pair<db::Query*, db::Value> listas[] = {
        {&Q_NotasFiscaisAutorizadas, romaneioMestre()},
        {&Q_NovoRomaneio, romaneioTransbordo()},
    };
    for (const auto& [q, romaneio] : listas) {
        q->close();
        db::Param& r = q->paramByName("SEQUENCIAL_ROMANEIO");
        // The type is stated because the value may be null and would then carry no number to take
        // a type from.
        r.setDataType(db::DataType::Float);
        r.setValue(romaneio);
        db::Param& e = q->paramByName("CODIGO_EMPRESA");
        e.setDataType(db::DataType::Float);
        // Both lists are limited to the master load's company, the transshipment list included.
        e.setValue(empresaMestre());
        q->open();
    }
    GroupNotasDisponiveis->setCaption(" Romaneio " + texto(romaneioMestre()) + " - Notas Fiscais Disponíveis ");
    GroupNovoRomaneio->setCaption(" Romaneio " + texto(romaneioTransbordo()) +
                                  " (Novo Romaneio) - Notas Transferidas ");
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::MarcaNotas(db::Query& lista, int marca) {
    marcaNotas(lista, [marca](bool) { return marca; });
}

// A null or 0 becomes 1 and a 1 becomes 0, so a second call brings back the first selection.
void TF_Romaneio_Detalhe_Pedido_Transbordo::InverteMarcaNotas(db::Query& lista) {
    marcaNotas(lista, [](bool marcado) { return marcado ? 0 : 1; });
}

// Counts by walking the list and puts the user back on the same row. It also has a side effect the
// click handlers need: a pending edit is posted first.
int TF_Romaneio_Detalhe_Pedido_Transbordo::ContaNotasMarcadas(db::Query& lista) {
    if (!lista.active()) return 0;
    // A tick the user has just made may still be in the edit buffer; posting it makes it count
    // here and keeps it for the walk in moveNotas.
    if (lista.editing()) lista.post();
    int marcadas = 0;
    // An empty list has no row to mark, so a blank bookmark is kept and the guard below skips the
    // jump back.
    const db::Bookmark atual = lista.isEmpty() ? db::Bookmark{} : lista.bookmark();
    lista.disableControls();
    core::ScopeGuard volta([&] {
        if (!lista.isEmpty()) lista.gotoBookmark(atual);
        lista.enableControls();
    });
    for (lista.first(); !lista.eof(); lista.next())
        if (marcada(lista.fieldByName("SELECIONA"))) ++marcadas;
    return marcadas;
}

// Moves in either direction, as `destino` alone decides where the rows go. It leaves `origem` past
// its last row and doesn't restore the position, which is why the caller turns the controls off
// and reopens the lists afterwards.
void TF_Romaneio_Detalhe_Pedido_Transbordo::moveNotas(db::Query& origem, const db::Value& destino) {
    // The ticked rows first: the walk below reopens nothing until every row moved.
    std::vector<std::pair<db::Value, db::Value>> marcadas;
    for (origem.first(); !origem.eof(); origem.next())
        if (marcada(origem.fieldByName("SELECIONA")))
            marcadas.emplace_back(origem.fieldByName("SEQUENCIAL_PEDIDO").value(),
                                  origem.fieldByName("SEQUENCIAL_NOTA_SAIDA").value());
    db::Database& base = db::Database::byName("Data_Base");
    for (const auto& [pedido, nota] : marcadas) {
        // An order and its invoice move together or not at all.
        db::Transaction t(base);
        try {
            auto p = consulta("Q_MovePedido",
                              "UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
                              "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
            p->paramByName("SEQUENCIAL_ROMANEIO").setValue(destino);
            p->paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
            p->execSQL();
            // The invoice is updated by its own key, read from the same row as the order, and gets
            // the same load as the order above.
            auto n = consulta("Q_MoveNota",
                              "UPDATE ORVEX_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
                              "WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA");
            n->paramByName("SEQUENCIAL_ROMANEIO").setValue(destino);
            n->paramByName("SEQUENCIAL_NOTA_SAIDA").setValue(nota);
            n->execSQL();
            t.commit();
        } catch (...) {
            t.rollbackAfterFailure();
        }
    }
}

// Wraps moveNotas so that the screen matches the tables after success and after failure alike. The
// controls stay off meanwhile, hiding the walk over the rows.
void TF_Romaneio_Detalhe_Pedido_Transbordo::transfereNotas(db::Query& origem, const db::Value& destino) {
    origem.disableControls();
    try {
        moveNotas(origem, destino);
    } catch (...) {
        // The rows already moved stay moved: the lists show them before the error does.
        try {
            // An error while reopening is dropped here, so that the `throw` below reports the
            // failure of the move itself, which is the one the user needs to see.
            AbreNotas();
        } catch (...) {}
        origem.enableControls();
        throw;
    }
    // Both lists are reopened, not just `origem`, because a moved row leaves one and appears in
    // the other.
    AbreNotas();
    origem.enableControls();
}

void TF_Romaneio_Detalhe_Pedido_Transbordo::B_AdicionaNovoRomaneioClick(forms::Component*) {
    // The count comes before the transfer for two reasons: it stops an empty selection with a
    // warning, and it posts the last tick.
    if (ContaNotasMarcadas(Q_NotasFiscaisAutorizadas) == 0) {
        mensagem(kSemNotaTransbordo, forms::MsgKind::warning);
        return;
    }
    transfereNotas(Q_NotasFiscaisAutorizadas, romaneioTransbordo());
}

// The way back: the same transfer with the lower list as source and the master load as
// destination, so the order and the invoice both return to the master.
void TF_Romaneio_Detalhe_Pedido_Transbordo::B_RemoveNovoRomaneioClick(forms::Component*) {
    if (ContaNotasMarcadas(Q_NovoRomaneio) == 0) {
        mensagem(kSemNotaDesfazer, forms::MsgKind::warning);
        return;
    }
    transfereNotas(Q_NovoRomaneio, romaneioMestre());
}
