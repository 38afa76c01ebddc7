// Moving orders in and out of the load shown, its loading order, opening one
// of the user's loads and sending it to dispatch.
#include "loads/U_Adiciona_Pedido_RomaneioBase.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "loads/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/SqlSession.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/grid/TableView.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace {

const char* kSelecione = "Selecione o(s) pedido(s) mantendo a tecla CTRL pressionada e clicando na linha desejada !";
const char* kUmPorMarchant = " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ";

// Fifteen significant digits keep an id in plain notation: 1234567 gives "1234567", where six
// digits would give "1.23457e+06". The result ends up in captions, messages and
// sequencial_romaneio.
std::string numero(double v) { return QString::number(v, 'g', 15).toStdString(); }
void erro(const std::string& t) { forms::messageDlg(t, forms::MsgKind::error, {forms::MsgButton::ok}); }
void informa(const std::string& t) { forms::messageDlg(t, forms::MsgKind::information, {forms::MsgButton::ok}); }

// A statement on the shared connection.
struct Comando : db::Query {
    // The SQL is set on construction, so callers only bind parameters and run it. Being a query of
    // its own, it leaves the rows and cursor of the window's datasets alone.
    explicit Comando(const std::string& sql) : db::Query("Q_Comando") {
        setDatabaseName("Data_Base");
        this->sql().setText(sql);
    }
};

}  // namespace

// Returns true when the load may be changed: it has no row here, its POSSUI_ROTEIRIZACAO is not 1,
// or the user holds the permission flag. Only a refusal shows a message, so callers just stop on
// false.
bool TF_AdicionaPedidoRomaneioBase::VerificaRoteirizacaoRomaneio(const std::string& romaneio) {
    // Closed before the parameter changes, so that open() runs the query for this load instead of
    // keeping the rows of the last one.
    Q_VerificaRoteirizacao.close();
    Q_VerificaRoteirizacao.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(QString::fromStdString(romaneio).toDouble());
    Q_VerificaRoteirizacao.open();
    if (Q_VerificaRoteirizacao.isEmpty() || Q_VerificaRoteirizacao.fieldByName("POSSUI_ROTEIRIZACAO").asFloat() != 1)
        return true;
    const db::Value permite =
        RetornaCampo("ORVEX_RH.FUNCIONARIO", "PERMITE_ALTERAR_ROM_INTEGRADO", "USERNAME", "", RetornaUsuario());
    // A null flag counts as no permission and is tested before the conversion.
    if (!db::isNull(permite) && db::toFloat(permite, "PERMITE_ALTERAR_ROM_INTEGRADO") == 1) return true;
    forms::messageDlg("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no " +
                          Q_VerificaRoteirizacao.fieldByName("ROTEIRIZADOR").asString() + "! Verifique!",
                      forms::MsgKind::warning, {forms::MsgButton::ok});
    return false;
}

// Applies the same rule as VerificaRoteirizacaoRomaneio, but silently: a refusal shows as six
// disabled buttons instead of a message.
void TF_AdicionaPedidoRomaneioBase::HabilitaBotoesRomaneio(const std::string& romaneio) {
    // Enabled first because an earlier load may have left them disabled; the early return below
    // relies on it.
    for (forms::Button* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove, b_Sobe, b_Desce})
        b->setEnabled(true);
    Q_VerificaRoteirizacao.close();
    Q_VerificaRoteirizacao.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(QString::fromStdString(romaneio).toDouble());
    Q_VerificaRoteirizacao.open();
    if (Q_VerificaRoteirizacao.isEmpty() || Q_VerificaRoteirizacao.fieldByName("POSSUI_ROTEIRIZACAO").asFloat() != 1)
        return;
    const db::Value permite =
        RetornaCampo("ORVEX_RH.FUNCIONARIO", "PERMITE_ALTERAR_ROM_INTEGRADO", "USERNAME", "", RetornaUsuario());
    if (db::isNull(permite) || db::toFloat(permite, "PERMITE_ALTERAR_ROM_INTEGRADO") != 1)
        for (forms::Button* b : {b_Adiciona_Todos, b_Adiciona, b_Remove_Todos, b_Remove, b_Sobe, b_Desce})
            b->setEnabled(false);
}

// On true, sequencial_romaneio names a load whose row already exists, so orders can be attached to
// it at once. A new load takes its company, departure date, region, cost object and freight from
// the current row of Q_Pedidos, so the caller must place the cursor before calling.
bool TF_AdicionaPedidoRomaneioBase::ObtemRomaneio() {
    db::Value frete = Q_Pedidos.fieldByName("CODIGO_MODALIDADE_FRETE").value();
    // The freight comes from the order, then from the company's default, then "0" when the company
    // has no parameter row. A parameter row with a null default passes that null on to the insert.
    if (db::isNull(frete)) {
        Comando p(
            "SELECT /*PRG# 0231*/ P.FRETE_PADRAO FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = "
            ":CODIGO_EMPRESA");
        p.paramByName("CODIGO_EMPRESA").setAsFloat(Q_Pedidos.fieldByName("CODIGO_EMPRESA").asFloat());
        p.open();
        frete = p.isEmpty() ? db::Value(std::string("0")) : p.fieldByName("FRETE_PADRAO").value();
    }
    db::Query& permissao = *lista().Q_VerificaPermissao;
    // The permission query belongs to the order list and is loaded only if it is not open yet.
    if (!permissao.active()) lista().BuscaPermissaoUsuario();
    const bool alterar = !permissao.isEmpty() && permissao.fieldByName("ALTERAR_PEDIDOS").asFloat() == 1;
    // A user without ALTERAR_PEDIDOS = 1 is not asked and gets a new load.
    bool novo = true;
    if (alterar)
        novo = forms::messageDlg("Deseja gerar um novo romaneio? ", forms::MsgKind::confirmation,
                                 {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrYes;
    if (!novo) {
        // The guard frees the picker on every way out of this block. The chosen load is then taken
        // from sequencial_romaneio, not from a result of the picker.
        auto* picker = forms::Form::create<TF_DigitacaoPedidoSelecionaRomaneio>(this);
        core::ScopeGuard libera([picker] { delete picker; });
        picker->vFiltroDigitacaoPedido = vFiltro_digitacao_pedido;
        picker->showModal();
        if (picker->cancela) return false;
        if (!VerificaRoteirizacaoRomaneio(sequencial_romaneio)) return false;
        Q_Marchant.close();
        Q_Marchant.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numeroRomaneio());
        Q_Marchant.open();
        // One Marchant order already in the chosen load is enough to refuse it, in both windows.
        if (Q_Marchant.fieldByName("QUANTIDADE").asFloat() > 0) {
            erro(kUmPorMarchant);
            return false;
        }
        return true;
    }
    // The number is drawn before the insert, so the window knows it without reading the new row
    // back.
    sequencial_romaneio = numero(RetornaProximoValorSequencia("Orvex_Ven.SQ_Romaneio"));
    Comando ins(
        "Insert /*PRG# 0231*/ Into Orvex_Ven.Romaneio\n"
        "(Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida, Sequencial_Regiao_Venda, Usuario_visto, "
        "codigo_objeto_custo, codigo_modalidade_frete)\n"
        "values(:Sequencial_Romaneio, :Codigo_Empresa, SYSDATE, :Data_Saida, :Sequencial_Regiao_Venda, :Usuario_visto, "
        ":codigo_objeto_custo, :frete)");
    ins.paramByName("Sequencial_Romaneio").setAsFloat(numeroRomaneio());
    ins.paramByName("Codigo_Empresa").setValue(Q_Pedidos.fieldByName("CODIGO_EMPRESA").value());
    ins.paramByName("Data_Saida").setValue(Q_Pedidos.fieldByName("DATA_EMISSAO").value());
    ins.paramByName("Sequencial_Regiao_Venda").setValue(Q_Pedidos.fieldByName("SEQUENCIAL_REGIAO_VENDA").value());
    ins.paramByName("Usuario_visto").setAsString(RetornaUsuario());
    const std::string objeto = ObjetoCustoPedido(Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
    // With no cost object the parameter gets a type but no value, so the column is stored as null
    // rather than 0.
    if (objeto.empty()) ins.paramByName("codigo_objeto_custo").setDataType(db::DataType::Float);
    else ins.paramByName("codigo_objeto_custo").setAsFloat(QString::fromStdString(objeto).toDouble());
    ins.paramByName("frete").setValue(frete);
    ins.execSQL();
    // Set only once the insert has succeeded. adiciona reads it to decide whether a load that
    // stayed empty may be deleted again.
    criouRomaneio_ = true;
    return true;
}

// Compares the cost object of each order's category with that of the load. A missing category or a
// null counts as 0, so null against null passes while 5 against null is refused. The message names
// the offending order with the lowest id.
bool TF_AdicionaPedidoRomaneioBase::VerificaObjetoCustoRomaneio() {
    if (clausula_in.empty()) return true;
    // The ids travel as bound values through key 0 of the work table.
    LimpaClausulaIn(0);
    for (double id : sequencialPedidosIncluir) InsereClausulaIn(0, QVariant(id));
    Comando q(
        "SELECT P.SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO P, ORVEX_VEN.CATEGORIA_PEDIDO C, ORVEX_VEN.ROMANEIO R"
        " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO(+) = P.SEQUENCIAL_CATEGORIA_PEDIDO"
        "   AND R.SEQUENCIAL_ROMANEIO = :ROMANEIO"
        "   AND NVL(C.CODIGO_OBJETO_CUSTO, 0) <> NVL(R.CODIGO_OBJETO_CUSTO, 0)"
        "   AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 0)"
        " ORDER BY P.SEQUENCIAL_PEDIDO");
    q.paramByName("ROMANEIO").setAsFloat(numeroRomaneio());
    q.open();
    // Cleared before the result is examined, so both exits leave key 0 empty; RemovePedidos works
    // with the same key.
    LimpaClausulaIn(0);
    if (q.isEmpty()) return true;
    erro("A categoria do pedido (" + numero(q.fieldByName("SEQUENCIAL_PEDIDO").asFloat()) +
         ") não possui o mesmo objeto de custo do romaneio!");
    return false;
}

// Skipped orders leave gaps in the positions: with {4, 5, 6} and the second order refused, 4 and 6
// are written. The caller learns from the returned ids whether anything was attached at all.
std::vector<double> TF_AdicionaPedidoRomaneioBase::VinculaPedidosRomaneio(const std::vector<int>& posicoes) {
    std::vector<double> vinculados;
    for (int i = 0; i < count && i < static_cast<int>(sequencialPedidosIncluir.size()); ++i) {
        const double pedido = sequencialPedidosIncluir[static_cast<std::size_t>(i)];
        // The locate also moves the cursor to the order, which the customer and company reads
        // below depend on. An order no longer in the list is passed over.
        if (!Q_Pedidos.locate("SEQUENCIAL_PEDIDO", {db::Value(pedido)})) continue;
        if (!lista().validaClienteInadimplenteRomaneio(Q_Pedidos.fieldByName("CODIGO_CLIENTE").asFloat(),
                                                       Q_Pedidos.fieldByName("CODIGO_EMPRESA").asFloat()))
            continue;
        // The twin writes the position in the same update, while the plain window writes it
        // afterwards through AtualizaOrdemCarregamento. An empty `posicoes` attaches the orders
        // without touching their position.
        const bool comOrdem = carregamento_ && i < static_cast<int>(posicoes.size());
        Comando u(std::string("update /*PRG# 0231*/ orvex_ven.pedido set \n"
                              "     sequencial_romaneio = :sequencial_romaneio, \n"
                              "     usuario_inclusao_romaneio = :usuario_inclusao_romaneio,\n") +
                  (comOrdem ? "     ordem_carregamento = :ordem_carregamento,\n" : "") +
                  "     data_inclusao_romaneio = :data_inclusao_romaneio\n"
                  "where sequencial_pedido = :sequencial_pedido");
        u.paramByName("sequencial_romaneio").setAsFloat(numeroRomaneio());
        u.paramByName("usuario_inclusao_romaneio").setAsString(lista().usuarioInclusaoRomaneio);
        u.paramByName("data_inclusao_romaneio").setAsDateTime(lista().dataInclusaoRomaneio);
        if (comOrdem) u.paramByName("ordem_carregamento").setAsFloat(posicoes[static_cast<std::size_t>(i)]);
        u.paramByName("sequencial_pedido").setAsFloat(pedido);
        u.execSQL();
        // Positions are written only for the orders actually attached.
        if (!carregamento_ && i < static_cast<int>(posicoes.size()))
            AtualizaOrdemCarregamento(pedido, posicoes[static_cast<std::size_t>(i)]);
        vinculados.push_back(pedido);
    }
    return vinculados;
}

// Stores the POSICAO that the query gives each order as its ordem_carregamento, overwriting what
// was there. It reloads before, to number the current orders, and after, to show the stored
// result.
void TF_AdicionaPedidoRomaneioBase::Renumera() {
    AbrePedidosRomaneio();
    std::vector<std::pair<double, int>> posicoes;
    // The pairs are copied out first, so no update runs while the dataset is being walked.
    for (Q_Pedido_Romaneio.first(); !Q_Pedido_Romaneio.eof(); Q_Pedido_Romaneio.next())
        posicoes.emplace_back(Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asFloat(),
                              static_cast<int>(Q_Pedido_Romaneio.fieldByName("POSICAO").asFloat()));
    for (const auto& [pedido, posicao] : posicoes) {
        Comando u(
            "update /*PRG# 0231*/ orvex_ven.pedido set ordem_carregamento = :ordem\nwhere sequencial_pedido = :pedido");
        u.paramByName("ordem").setAsFloat(posicao);
        u.paramByName("pedido").setAsFloat(pedido);
        u.execSQL();
    }
    AbrePedidosRomaneio();
}

// The conditions sit in the delete itself, so calling it for a load that still has orders removes
// nothing. The load must also carry the session's database user in usuario_visto, and for the twin
// it must have no item_romaneio rows.
void TF_AdicionaPedidoRomaneioBase::ExcluiRomaneioVazio() {
    Comando d(std::string("delete /*PRG# 0231*/ from orvex_ven.romaneio r\n"
                          " where not exists (select 1 from orvex_ven.pedido where sequencial_romaneio = "
                          "r.sequencial_romaneio)\n"
                          "   and usuario_visto = user\n") +
              (carregamento_ ? "   and not exists (select 1 from orvex_ven.item_romaneio where "
                               "sequencial_romaneio = r.sequencial_romaneio)\n"
                             : "") +
              "   and r.sequencial_romaneio = :sequencial_romaneio");
    d.paramByName("sequencial_romaneio").setAsFloat(numeroRomaneio());
    d.execSQL();
}

void TF_AdicionaPedidoRomaneioBase::b_AdicionaClick(forms::Component*) { adiciona(false); }

// Splits the selection into Marchant and other orders, finds or creates the load, attaches what is
// allowed and reloads both grids. Each refusal returns early, and a load created during this call
// is deleted again if nothing could go into it.
void TF_AdicionaPedidoRomaneioBase::adiciona(bool todos) {
    clausula_in.clear();
    const std::vector<double> selecionados = Selecionados(*DBGrid1, Q_Pedidos);
    if (selecionados.empty()) {
        erro(kSelecione);
        return;
    }
    // The loop below moves the cursor, so the focused order is remembered here and restored
    // afterwards; ObtemRomaneio and the COMPOSICAO test read the current row.
    const db::Value focado = Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO").value();
    std::vector<double> marchant, outros;
    std::string textoMarchant;
    for (double id : selecionados) {
        Q_Pedidos.locate("SEQUENCIAL_PEDIDO", {db::Value(id)});
        if (Marchant(Q_Pedidos)) {
            marchant.push_back(id);
            textoMarchant += numero(id) + ", ";
        } else {
            outros.push_back(id);
        }
    }
    Q_Pedidos.locate("SEQUENCIAL_PEDIDO", {focado});
    // From ">" the twin takes a Marchant order only by itself: one alone passes, one together with
    // two others is refused.
    if (carregamento_ && !todos && !marchant.empty() && selecionados.size() != 1) {
        erro(kUmPorMarchant);
        return;
    }
    // A closed Q_Pedido_Romaneio means that no load is shown. The value is kept because the
    // dataset is opened further down, while the later steps still need to know how the call began.
    const bool semRomaneio = !Q_Pedido_Romaneio.active();
    if (semRomaneio) {
        ordem = 1;
        sequencial_romaneio.clear();
        // Several Marchant orders and nothing else cannot share a load. A single one goes on and
        // gets a load of its own; in a mixed selection the others go on and the Marchant orders
        // stay behind.
        if (!carregamento_ && marchant.size() > 1 && outros.empty()) {
            erro(kUmPorMarchant);
            return;
        }
        if (!carregamento_ && !marchant.empty() && !outros.empty())
            informa(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: " +
                    textoMarchant + "não serão incluidos no romaneio!");
        if (!ObtemRomaneio()) return;
        GroupBox2->setCaption(" Romaneio Número - " + sequencial_romaneio);
    } else {
        Q_Pedido_Romaneio.first();
        const bool romaneioMarchant = Q_Pedido_Romaneio.fieldByName("MARCHANT").asFloat() > 0;
        if (!carregamento_ && romaneioMarchant) {
            informa("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ");
            return;
        }
        // For the twin, a load that has a Marchant turns the add away only if the focused order
        // has COMPOSICAO "R".
        if (carregamento_ && romaneioMarchant && Q_Pedidos.fieldByName("COMPOSICAO").asString() == "R") {
            informa("O Romaneio já possui um represente Marchant. Crie um novo Romaneio!! ");
            return;
        }
        if (!carregamento_ && Marchant(Q_Pedidos)) {
            informa(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: " +
                    textoMarchant + "não serão incluidos no romaneio!");
            // With only Marchant orders selected, nothing is left to attach to the load shown.
            if (outros.empty()) return;
        }
    }
    // The twin takes the whole selection. The plain window takes the other orders, and falls back
    // to the Marchant one only for a new load: Marchant 10 alone gives {10}, while Marchant 10
    // with 11 and 12 gives {11, 12}.
    const std::vector<double>& incluir =
        carregamento_ ? selecionados : (outros.empty() && semRomaneio ? marchant : outros);
    // New orders continue after the highest position: if this returns 3, two orders get 4 and 5.
    int maior = MaiorOrdem();
    sequencialPedidosIncluir.clear();
    std::vector<int> posicoes;
    for (double id : incluir) {
        // The text form, such as "10,11", only tells VerificaObjetoCustoRomaneio whether there is
        // anything to check; the ids themselves travel through sequencialPedidosIncluir.
        clausula_in += (clausula_in.empty() ? "" : ",") + numero(id);
        sequencialPedidosIncluir.push_back(id);
        posicoes.push_back(++maior);
    }
    count = static_cast<int>(sequencialPedidosIncluir.size());
    if (carregamento_ && !VerificaObjetoCustoRomaneio()) {
        // Only a load created for this add is deleted after a cost object mismatch; one that was
        // already shown or picked stays.
        if (semRomaneio && criouRomaneio_) {
            ExcluiRomaneioVazio();
            EstadoSemRomaneio();
        }
        return;
    }
    // In the plain window a load just created gets no positions here, because Renumera sets them
    // below. Orders added to an existing load need theirs now.
    const bool escolhido = existe_romaneio || !semRomaneio;
    const std::vector<double> vinculados =
        VinculaPedidosRomaneio(escolhido || carregamento_ ? posicoes : std::vector<int>{});
    if (semRomaneio && vinculados.empty()) {
        // A load this add created and could not fill is not left behind.
        if (criouRomaneio_) ExcluiRomaneioVazio();
        EstadoSemRomaneio();
        Q_Pedidos.close();
        Q_Pedidos.open();
        return;
    }
    Q_Pedidos.close();
    Q_Pedidos.open();
    AbrePedidosRomaneio();
    // Skipped when existe_romaneio is set, so the positions appended above then stand as written.
    if (!existe_romaneio) Renumera();
    AtualizaPeso();
    // With orders in the load, the way on is to send it, so the exit button is disabled and the
    // send button enabled.
    B_Sair->setEnabled(false);
    b_enviar->setEnabled(true);
}

void TF_AdicionaPedidoRomaneioBase::b_Adiciona_TodosClick(forms::Component*) {
    if (Q_Pedidos.isEmpty()) return;
    if (carregamento_ && Q_Pedidos.fieldByName("QTDE_MARCHANT").asFloat() > 1) {
        erro(kUmPorMarchant);
        return;
    }
    // The list is read again with fresh parameters before everything is selected, so the selection
    // matches the current rows. The first row then becomes the focused order, and a new load takes
    // its data from there.
    Q_Pedidos.close();
    AtribuiParametrosPedidos();
    Q_Pedidos.open();
    DBGrid1->selectAll();
    Q_Pedidos.first();
    adiciona(true);
}

// Works on all or nothing: every selected order is checked before the first update, so if the
// third of three has SITUACAO "F", none is detached.
bool TF_AdicionaPedidoRomaneioBase::RemovePedidos(bool todos) {
    LimpaClausulaIn(0);
    // Empties key 0 on every exit, including refusals and exceptions, so no ids are left for the
    // next user of that key.
    core::ScopeGuard limpa([] { LimpaClausulaIn(0); });
    if (todos) DBGrid2->selectAll();
    const std::vector<double> selecionados = Selecionados(*DBGrid2, Q_Pedido_Romaneio);
    if (selecionados.empty()) {
        erro(kSelecione);
        return false;
    }
    for (double id : selecionados) {
        Q_Pedido_Romaneio.locate("SEQUENCIAL_PEDIDO", {db::Value(id)});
        if (Q_Pedido_Romaneio.fieldByName("SITUACAO").asString() == "F") {
            erro("Operação não Permitida! O Pedido (" + numero(id) + "), está Faturado!");
            return false;
        }
    }
    if (carregamento_) {
        // Each id is bound, never written into the statement.
        for (double id : selecionados) {
            Comando u(
                "update /*PRG# 6544*/ orvex_ven.pedido set sequencial_romaneio = :sequencial_romaneio,"
                "ordem_carregamento = 0 where sequencial_pedido = :sequencial_pedido");
            // Typed but given no value, the parameter is null, and that is what detaches the order
            // from its load.
            u.paramByName("sequencial_romaneio").setDataType(db::DataType::Float);
            u.paramByName("sequencial_pedido").setAsFloat(id);
            u.execSQL();
        }
    } else {
        // The plain window detaches all orders in one update, which reads the ids from the work
        // table.
        for (double id : selecionados) InsereClausulaIn(0, QVariant(id));
        Comando u(
            "update /*PRG# 0231*/ orvex_ven.pedido set sequencial_romaneio = :sequencial_romaneio,\n"
            "ordem_carregamento = 0\n"
            "where sequencial_pedido in (select numero from orvex.clausula_in where chave = 0)");
        u.paramByName("sequencial_romaneio").setDataType(db::DataType::Float);
        u.execSQL();
    }
    return true;
}

void TF_AdicionaPedidoRomaneioBase::b_RemoveClick(forms::Component*) {
    if (!Q_Pedido_Romaneio.active()) return;
    if (!RemovePedidos(false)) return;
    Q_Pedidos.close();
    Q_Pedidos.open();
    AbrePedidosRomaneio();
    // The datasets were reloaded first, so this sees what is really left. Remaining orders are
    // renumbered to close the gaps that the removed ones left.
    if (!Q_Pedido_Romaneio.isEmpty()) {
        AtualizaPeso();
        Renumera();
        return;
    }
    // The delete goes by the current load number, so it comes before the window returns to its
    // state without a load.
    ExcluiRomaneioVazio();
    EstadoSemRomaneio();
    b_Romaneio->setEnabled(false);
    b_Romaneio->setVisible(false);
}

void TF_AdicionaPedidoRomaneioBase::b_Remove_TodosClick(forms::Component*) {
    if (!Q_Pedido_Romaneio.active()) return;
    if (!RemovePedidos(true)) return;
    Q_Pedidos.close();
    Q_Pedidos.open();
    AbrePedidosRomaneio();
    // The load row is deleted only if the reload found no orders, but the window drops the load
    // from view either way.
    if (Q_Pedido_Romaneio.isEmpty()) ExcluiRomaneioVazio();
    EstadoSemRomaneio();
    b_Romaneio->setEnabled(false);
    b_Romaneio->setVisible(false);
}

void TF_AdicionaPedidoRomaneioBase::b_SobeClick(forms::Component*) {
    if (!Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty()) return;
    // The stored procedure does the move, and the reload below shows the new order. The block
    // commits, which also ends any transaction already open on the shared connection.
    Comando b(
        "BEGIN\nORVEX_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
        ":SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;");
    b.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numeroRomaneio());
    b.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
    b.execSQL();
    AbrePedidosRomaneio();
}

void TF_AdicionaPedidoRomaneioBase::b_DesceClick(forms::Component*) {
    if (!Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty()) return;
    // Counterpart of b_SobeClick, with the same commit inside the block and the same reload.
    Comando b(
        "BEGIN\nORVEX_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, "
        ":SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;");
    b.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numeroRomaneio());
    b.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
    b.execSQL();
    AbrePedidosRomaneio();
}

void TF_AdicionaPedidoRomaneioBase::b_RomaneioClick(forms::Component*) {
    if (!F_PesquisaGlobal5) return;  // the shared lookup exists once the library has started
    // Offers only loads of the session's database user with expedido = 0, so a load sent by Enviar
    // no longer appears. A null choice leaves the window as it is.
    const db::Value escolhido = F_PesquisaGlobal5->Open(
        "SELECT /*PRG# 0231*/ sequencial_romaneio \"Romaneio\", data \"Data\"   FROM orvex_ven.romaneio WHERE "
        "usuario_visto = USER AND expedido = 0 /* Clausula WHERE */ /* Clausula ORDER BY */",
        1, 1, 1, pgWordSearch);
    if (db::isNull(escolhido)) return;
    AbreRomaneio(numero(db::toFloat(escolhido, "Romaneio")));
}

void TF_AdicionaPedidoRomaneioBase::AbreRomaneio(const std::string& romaneio) {
    // Checked before any state changes, so a refusal leaves the load currently shown in place.
    if (!VerificaRoteirizacaoRomaneio(romaneio)) return;
    sequencial_romaneio = romaneio;
    AbrePedidosRomaneio();
    HabilitaBotoesRomaneio(romaneio);
    B_Sair->setEnabled(false);
    b_enviar->setEnabled(true);
    // This load was not created by an add, so a later add that fails must not treat it as its own
    // and delete it.
    criouRomaneio_ = false;
    // For the twin this makes later adds skip Renumera and keep the positions they appended.
    if (carregamento_) existe_romaneio = true;
}

void TF_AdicionaPedidoRomaneioBase::b_EnviarClick(forms::Component*) { Enviar(); }

// Runs the checks that can ask or refuse before any transaction is opened, then marks the load as
// sent. FormClose relies on the result: false keeps the window open.
bool TF_AdicionaPedidoRomaneioBase::Enviar() {
    const double romaneio = numeroRomaneio();
    if (!lista().ValidaTipoFretePedidoRomaneio(romaneio)) return false;
    {
        // The form is used here only for its check and is not shown by this method. It is freed at
        // the end of the block, before the database work starts.
        auto* sefaz = forms::Form::create<TF_ExpedicaoNovoConsultaClienteSefaz>(this);
        core::ScopeGuard libera([sefaz] { delete sefaz; });
        sefaz->gerenciaConsultaClienteSefaz(romaneio);
        // A blocked customer ends the sending with no choice. Orders that could not be consulted
        // stop it only if the user declines or validarPedidosSemConsulta refuses.
        if (sefaz->bloqueado) {
            forms::messageDlg("OPERAÇÃO NÃO PERMITIDA! O Romaneio (" + numero(romaneio) +
                                  ") possui Cliente(s) Bloqueado(s). \r\n" + sefaz->sMsg,
                              forms::MsgKind::error, {forms::MsgButton::ok});
            return false;
        }
        if (sefaz->qtdeNaoConsultado > 0) {
            if (forms::messageDlg("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio "
                                  "para Expedição?",
                                  forms::MsgKind::confirmation,
                                  {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
                return false;
            if (!sefaz->validarPedidosSemConsulta()) return false;
        }
    }
    db::Database& base = db::Database::byName("Data_Base");
    std::optional<db::Transaction> transacao;
    // A transaction is opened only if none is running. Otherwise the updates join the outer one,
    // and its owner decides on commit or rollback.
    if (!base.inTransaction()) transacao.emplace(base);
    try {
        Comando p(
            " select /*PRG# 0231*/ utiliza_ordem_entrega \n   from orvex_ven.parametros  \n  where codigo_empresa = "
            ":codigo_empresa ");
        p.paramByName("codigo_empresa").setAsFloat(db::toFloat(lista().ComboEmpresa->keyValue(), "CODIGO_EMPRESA"));
        p.open();
        // Only the plain window depends on the company's parameter row; the twin goes straight to
        // the update.
        if (!carregamento_) {
            if (p.isEmpty()) {
                forms::messageDlg(
                    "É necessário configurar o tipo da ordem do romaneio \rno programa de parâmetros de "
                    "vendas. ",
                    forms::MsgKind::warning, {forms::MsgButton::ok});
                return false;
            }
            // The inversion shares the transaction with the update below, so a failure there
            // undoes it too when the transaction was opened here.
            if (p.fieldByName("UTILIZA_ORDEM_ENTREGA").asFloat() == 1) {
                Q_Inverte_Ordem.paramByName("p_sequencial_romaneio").setAsFloat(romaneio);
                Q_Inverte_Ordem.execSQL();
            }
        }
        Comando u(carregamento_ ? "update /*PRG# 6544*/ orvex_ven.romaneio set expedido = 1, \n"
                                  "  observacoes = :observacoes \nwhere sequencial_romaneio = :romaneio"
                                : " update /*PRG# 0231*/ orvex_ven.romaneio set expedido = 1, \n"
                                  "   observacoes = :observacoes \n where sequencial_romaneio = :romaneio");
        u.paramByName("observacoes").setAsString(Edit1->text());
        u.paramByName("romaneio").setAsFloat(romaneio);
        u.execSQL();
        if (transacao) transacao->commit();
    } catch (...) {
        // Only a transaction opened here is rolled back; the exception goes on to the caller in
        // either case.
        if (transacao) transacao->rollbackAfterFailure();
        throw;
    }
    // Reached only after the update has gone through, so after an exception the load and the typed
    // remarks are still on screen.
    EstadoSemRomaneio();
    AtualizaBotaoRomaneio();
    Edit1->setText("");
    return true;
}

// Without a load, or with an empty one, the window closes as requested. Otherwise the plain window
// must first send the load or detach its orders.
void TF_AdicionaPedidoRomaneioBase::FormClose(forms::Component*, forms::CloseAction& action) {
    if (!Q_Pedido_Romaneio.active() || Q_Pedido_Romaneio.isEmpty()) return;
    const forms::CloseAction fechar = action;
    // Closing is cancelled up front, so every early return below keeps the window open; only the
    // last line restores the requested action.
    action = forms::CloseAction::none;
    if (carregamento_) return;  // the twin does not close while its load holds orders
    if (forms::messageDlg("Deseja enviar o romaneio gerado para expedição ?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrYes) {
        // A refused sending keeps the window open with its load, so the user can correct it or
        // choose again.
        if (!Enviar()) return;
    } else {
        b_Remove_TodosClick(this);
    }
    action = fechar;
}
