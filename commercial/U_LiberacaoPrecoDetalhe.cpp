/*
 * Edits one price release at a time, directly on the current row of the release list's MainTable.
 * The base class builds the controls, and the derived class binds them to the list's data source
 * and attaches the handlers. Leaving an edit turns the typed code into internal keys and a name,
 * which can propose a price table and payment condition and then refresh the previous price. The
 * lookup buttons write the chosen code and run that same exit handler. When the order form has
 * left data in vLiberacaoTelaPedido, FormShow replays it through these handlers, so the order of
 * the fields matters.
 */
#include "commercial/U_LiberacaoPrecoDetalhe.h"

#include "commercial/LiberacaoPrecoRegras.h"
#include "commercial/U_LiberacaoPreco.h"
#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"

#include <stdexcept>

namespace {

using commercial::consulta;
using commercial::valor;

}  // namespace

// Creates the controls and sets the edits' field names, but leaves out the data source, because
// only the derived class knows the list that owns it. The check boxes and the date edit get their
// field names there too.
TCF_LiberacaoPrecoDetalhe::TCF_LiberacaoPrecoDetalhe(forms::Component* owner, std::string name)
    : TF_DetailGrid5(owner, std::move(name)) {
    setCaption("Detalhes da Liberação de Preço");
    setBounds(0, 0, 640, 470);
    Panel1 = new forms::Panel(this, this, "Panel1");
    Panel1->setBounds(0, 44, 640, 196);
    // One key row: the typed code, the button that searches for it and a read-only name beside it.
    // The last three arguments are references to the members, so each call both creates the
    // controls and stores them.
    auto linha = [this](const char* edit, const char* label, const char* field, const char* texto,
                        const char* textoField, const char* botao, const char* hint, int y, forms::DBEdit*& e,
                        forms::DBEdit*& t, forms::SpeedButton*& b) {
        e = campo(Panel1, edit, label, field, 150, y, 80);
        t = campo(Panel1, texto, nullptr, textoField, 266, y, 360, true);
        b = new forms::SpeedButton(this, Panel1, botao, "...");
        b->setBounds(234, y, 26, 22);
        b->setHint(hint);
    };
    linha("DBEdit3", "Representante", "CODIGO_ENTIDADE_REPRESENTANTE", "DBText3", "Representante", "SpeedButton2",
          "Pesquisa Representantes", 8, DBEdit3, DBText3, SpeedButton2);
    linha("DBEdit1", "Cliente", "CODIGO_ENTIDADE_CLIENTE", "DBText1", "Cliente", "SpeedButton8", "Pesquisa Clientes",
          36, DBEdit1, DBText1, SpeedButton8);
    linha("DBEdit5", "Tabela de Preço", "Número Tabela", "DBText5", "Tabela Preço", "SpeedButton3",
          "Pesquisa Tabela de Preços", 64, DBEdit5, DBText5, SpeedButton3);
    linha("DBEdit6", "Condição Pagamento", "CODIGO_CONDICAO_PAGAMENTO", "DBText6", "Condição Pagamento", "SpeedButton4",
          "Pesquisa Condições de Pagamento", 92, DBEdit6, DBText6, SpeedButton4);
    linha("DBEdit2", "Produto", "CODIGO_PRODUTO", "DBText2", "Produto", "SpeedButton1", "Pesquisa Produtos", 120,
          DBEdit2, DBText2, SpeedButton1);
    auto* lData = new forms::Label(this, Panel1, "Label_Data", "Data");
    lData->setBounds(12, 151, 110, 16);
    AdrockDBDateTimeEdit1 = new forms::DBDateEdit(this, Panel1, "AdrockDBDateTimeEdit1");
    AdrockDBDateTimeEdit1->setBounds(150, 148, 110, 22);
    ckhLiberarRede = new forms::DBCheckBox(this, Panel1, "ckhLiberarRede");
    ckhLiberarRede->setCaption("Liberar Rede");
    ckhLiberarRede->setBounds(280, 150, 140, 20);

    // The quantity has a panel of its own so that HabilitaPesoMinimo can hide it without touching
    // the keys above or the prices below.
    Panel2 = new forms::Panel(this, this, "Panel2");
    Panel2->setBounds(0, 240, 640, 34);
    DBEdit9 = campo(Panel2, "DBEdit9", "Quantidade Prevista", "PESO_MINIMO_LIBERACAO", 150, 6, 110);

    Panel3 = new forms::Panel(this, this, "Panel3");
    Panel3->setBounds(0, 274, 640, 190);
    DBText4 = campo(Panel3, "DBText4", "Preço Anterior", "Preço Anterior", 150, 8, 110, true);
    DBEdit4 = campo(Panel3, "DBEdit4", "Preço Liberado", "Preço Liberado", 150, 36, 110);
    // Found by the name that campo gives its labels, "L_" plus the edit's name. If either name
    // changes, the cast gives null here without any error.
    Label4 = dynamic_cast<forms::Label*>(findComponent("L_DBEdit4"));
    DBEdit7 = campo(Panel3, "DBEdit7", "Comissão", "COMISSAO", 150, 64, 110);
    AdrockDBCheckBox1 = new forms::DBCheckBox(this, Panel3, "AdrockDBCheckBox1");
    AdrockDBCheckBox1->setCaption("Altera Comissão");
    AdrockDBCheckBox1->setBounds(280, 66, 160, 20);
    DBText8 = campo(Panel3, "DBText8", "Preço Custo Anterior", "PRECO_CUSTO_ANTERIOR", 150, 92, 110, true);
    DBEdit8 = campo(Panel3, "DBEdit8", "Preço Custo Liberado", "PRECO_CUSTO_LIBERADO", 150, 120, 110);
    cxDBCheckBox1 = new forms::DBCheckBox(this, Panel3, "cxDBCheckBox1");
    cxDBCheckBox1->setCaption("Altera Preço Custo");
    cxDBCheckBox1->setBounds(280, 122, 160, 20);
    DBText7 = campo(Panel3, "DBText7", "Usuário Liberação", "Usuário Liberação", 150, 148, 160, true);
    DBChk_VendaLiberada = new forms::DBCheckBox(this, Panel3, "DBChk_VendaLiberada");
    DBChk_VendaLiberada->setCaption("Forçar Venda Liberada");
    DBChk_VendaLiberada->setHint(
        "A venda para o produto ficará liberada, independentemente de estar bloqueada na tabela de preços");
    DBChk_VendaLiberada->setBounds(430, 38, 190, 20);

    // Turns the entity code the user types into the internal ID_ENTIDADE. The representative and
    // client handlers share this query, so each must close it, bind its own code and open it again
    // before reading.
    Q_Entidade = std::make_unique<db::Query>("Q_Entidade");
    Q_Entidade->setDatabaseName("Data_Base");
    Q_Entidade->sql().setText("SELECT ID_ENTIDADE FROM ORVEX_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    FirstTabField = DBEdit3;
}

// Creates one edit bound to a field name, with an optional label to its left; a null label creates
// none. The label starts at 12 and is x - 16 wide, so for x = 150 it ends at 146, four pixels
// before the edit.
forms::DBEdit* TCF_LiberacaoPrecoDetalhe::campo(forms::Control* parent, const char* name, const char* label,
                                                const char* field, int x, int y, int width, bool readOnly) {
    if (label) {
        auto* l = new forms::Label(this, parent, std::string("L_") + name, label);
        l->setBounds(12, y + 3, x - 16, 16);
    }
    auto* e = new forms::DBEdit(this, parent, name);
    e->setBounds(x, y, width, 22);
    e->setDataField(field);
    if (readOnly) Ativa_Desativa_Campo(*e, 0);  // shown, never typed into
    return e;
}

// Needs the release list as owner, with its DS_MainTable already created, because the binding
// below reads it at once. An owner of another type makes lista() throw out of the constructor.
TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(forms::Component* owner, std::string name)
    : TCF_LiberacaoPrecoDetalhe(owner, std::move(name)) {
    // Every data control shows the release list's current release.
    db::DataSource* fonte = lista().DS_MainTable.get();
    // Walks the form's components instead of naming the edits, so an edit added later through
    // campo is bound without a change here. Its field name was already set by campo.
    for (forms::Component* c : components())
        if (auto* d = dynamic_cast<forms::DBEdit*>(c)) d->setDataSource(fonte);
    AdrockDBDateTimeEdit1->setDataSource(fonte);
    AdrockDBDateTimeEdit1->setDataField("Data");
    for (auto [check, field] :
         {std::pair{ckhLiberarRede, "REDE"}, std::pair{AdrockDBCheckBox1, "ALTERA_COMISSAO"},
          std::pair{cxDBCheckBox1, "ALTERA_PRECO_CUSTO"}, std::pair{DBChk_VendaLiberada, "VENDA_LIBERADA"}}) {
        check->setDataSource(fonte);
        check->setDataField(field);
    }

    onShow = [this](forms::Component* s) { FormShow(s); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    DBEdit3->onExit = [this](forms::Component* s) { DBEdit3Exit(s); };
    DBEdit1->onExit = [this](forms::Component* s) { DBEdit1Exit(s); };
    DBEdit5->onExit = [this](forms::Component* s) { DBEdit5Exit(s); };
    DBEdit6->onExit = [this](forms::Component* s) { DBEdit6Exit(s); };
    DBEdit2->onExit = [this](forms::Component* s) { DBEdit2Exit(s); };
    AdrockDBDateTimeEdit1->onExit = [this](forms::Component* s) { AdrockDBDateTimeEdit1Exit(s); };
    DBEdit9->onExit = [this](forms::Component* s) { DBEdit9Exit(s); };
    DBEdit4->onExit = [this](forms::Component* s) { DBEdit4Exit(s); };
    AdrockDBCheckBox1->onClick = [this](forms::Component* s) { AdrockDBCheckBox1Click(s); };
    cxDBCheckBox1->onClick = [this](forms::Component* s) { cxDBCheckBox1Click(s); };
    SpeedButton2->onClick = [this](forms::Component* s) { SpeedButton2Click(s); };
    SpeedButton8->onClick = [this](forms::Component* s) { SpeedButton8Click(s); };
    SpeedButton3->onClick = [this](forms::Component* s) { SpeedButton3Click(s); };
    SpeedButton4->onClick = [this](forms::Component* s) { SpeedButton4Click(s); };
    SpeedButton1->onClick = [this](forms::Component* s) { SpeedButton1Click(s); };
    // F3 clicks the edit's lookup when it is enabled.
    const std::pair<forms::DBEdit*, forms::SpeedButton*> teclas[] = {{DBEdit1, SpeedButton8},
                                                                     {DBEdit2, SpeedButton1},
                                                                     {DBEdit3, SpeedButton2},
                                                                     {DBEdit5, SpeedButton3},
                                                                     {DBEdit6, SpeedButton4}};
    // The lambda copies the button pointer, since the array and the loop variables are gone once
    // the constructor returns. Testing enabled() makes F3 follow the locks: a button switched off
    // by travaChaves or AtivaCondicaoPagamento cannot be reached from the keyboard either.
    for (const auto& [edit, botao] : teclas)
        edit->onKeyDown = [b = botao](forms::Component*, forms::Key& key, forms::ShiftState) {
            if (key == forms::keys::f3 && b->enabled()) b->click();
        };
}

// The owner is the only link to the list, and it is checked on each call. A wrong owner is a
// programming error, hence logic_error and not the db::Abort used for refusals shown to the user.
TF_LiberacaoPreco& TF_LiberacaoPrecoDetalhe::lista() const {
    auto* l = dynamic_cast<TF_LiberacaoPreco*>(owner());
    if (!l) throw std::logic_error("F_LiberacaoPrecoDetalhe belongs to the release list");
    return *l;
}

db::Query& TF_LiberacaoPrecoDetalhe::tabela() const { return *lista().MainTable; }

// Called before the handlers write fields, so that a release merely being viewed enters edit state
// only when there is something to store.
void TF_LiberacaoPrecoDetalhe::editaSeNecessario() {
    if (!tabela().editing()) tabela().edit();
}

// Shows the message, moves the focus if a control was given and can take it, then throws
// db::Abort. It never returns, so callers need no return after it and the rest of their handler is
// skipped.
void TF_LiberacaoPrecoDetalhe::falha(const std::string& texto, bool erro, forms::Control* foco) {
    forms::messageDlg(texto, erro ? forms::MsgKind::error : forms::MsgKind::warning, {forms::MsgButton::ok});
    if (foco && foco->canFocus()) foco->setFocus();
    throw db::Abort();
}

// Brings the controls in line with the release on each showing. The locks come first, then the
// check boxes and the quantity panel, then the order's data, and last the panels' enabling, which
// depends on what that data wrote.
void TF_LiberacaoPrecoDetalhe::FormShow(forms::Component* sender) {
    TF_DetailGrid5::FormShow(sender);
    db::Query& t = tabela();
    // The keys can be typed only while a release is being inserted; for a stored one they are
    // locked from the start.
    travaChaves(t.state() != db::DatasetState::Insert);
    Ativo = true;
    checkBoxValor(AdrockDBCheckBox1, DBEdit7, "COMISSAO", true);
    checkBoxValor(cxDBCheckBox1, DBEdit8, "PRECO_CUSTO_LIBERADO", true);
    HabilitaPesoMinimo(valor(t.fieldByName("VARIACAO_UNIDADE_VENDIDA")) == 1);
    if (!vLiberacaoTelaPedido.empty()) CarregaDadosTelaPedido();
    // A release made for an order line can be changed only while the list is hidden. With the list
    // visible and SEQUENCIAL_ITEM_PEDIDO filled, all three panels are disabled and the release can
    // only be looked at. It is read after the hand-over, which may have just filled that field.
    const bool livre = !lista().visible() || t.fieldByName("SEQUENCIAL_ITEM_PEDIDO").isNull();
    Panel1->setEnabled(livre);
    Panel2->setEnabled(livre);
    Panel3->setEnabled(livre);
    // Done last because checkBoxValor may already have moved the focus to the commission or cost
    // edit.
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
}

void TF_LiberacaoPrecoDetalhe::FormClose(forms::Component* sender, forms::CloseAction& action) {
    TF_DetailGrid5::FormClose(sender, action);
    // With Ativo off, the two check-box click handlers do nothing until the next FormShow, so a
    // change of the boxes outside a showing cannot clear a value.
    Ativo = false;
}

// Locks or unlocks what identifies a release: representative, client, table, condition, product,
// quantity and date, with their lookup buttons. The released price, commission, cost and check
// boxes are left alone. Unlocking also opens the condition edit, which AtivaCondicaoPagamento may
// close again for the chosen table.
void TF_LiberacaoPrecoDetalhe::travaChaves(bool travar) {
    for (forms::DBEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9})
        Ativa_Desativa_Campo(*e, travar ? 0 : 1);
    Ativa_Desativa_Campo(*AdrockDBDateTimeEdit1, travar ? 0 : 1);
    for (forms::SpeedButton* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1})
        b->setEnabled(!travar);
}

// Ties a value to its check box: checked enables the edit, unchecked disables it and sets the
// value to 0.
void TF_LiberacaoPrecoDetalhe::checkBoxValor(forms::DBCheckBox* check, forms::DBEdit* edit, const char* campo,
                                             bool foca) {
    if (check->checked()) {
        edit->setEnabled(true);
        if (foca && edit->canFocus()) edit->setFocus();
    } else {
        edit->setEnabled(false);
        // Only a value to clear changes the release: opening one is no change.
        db::Field& f = tabela().fieldByName(campo);
        // A commission of 2.5 becomes 0 when its box is unchecked during an edit. If the release
        // is only being viewed, the 2.5 stays and just the edit is disabled, since writing would
        // need the edit state.
        if (tabela().editing() && valor(f) != 0) f.setAsFloat(0);
    }
}

void TF_LiberacaoPrecoDetalhe::AdrockDBCheckBox1Click(forms::Component*) {
    if (Ativo) checkBoxValor(AdrockDBCheckBox1, DBEdit7, "COMISSAO", true);
}

void TF_LiberacaoPrecoDetalhe::cxDBCheckBox1Click(forms::Component*) {
    if (Ativo) checkBoxValor(cxDBCheckBox1, DBEdit8, "PRECO_CUSTO_LIBERADO", true);
}

// Resolves the representative in two steps, from the typed code to ID_ENTIDADE and from there to
// CODIGO_REPRESENTANTE and the name. An empty or zero code, or a record that RegistroAlterado does
// not report as changed, skips the search and goes straight to the defaults.
void TF_LiberacaoPrecoDetalhe::DBEdit3Exit(forms::Component*) {
    db::Query& t = tabela();
    const db::Field& codigo = t.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE");
    if (!codigo.isNull() && codigo.asFloat() != 0 && RegistroAlterado(&t)) {
        Q_Entidade->close();
        Q_Entidade->paramByName("CODIGO_ENTIDADE").setValue(codigo.value());
        Q_Entidade->open();
        // An unknown code gives a Null id. In SQL nothing equals Null, so the next query finds no
        // row and the same "não cadastrado" message covers both an unknown entity and one that is
        // no representative.
        const db::Value id = Q_Entidade->eof() ? db::Value{} : Q_Entidade->fieldByName("ID_ENTIDADE").value();
        auto rep = consulta(
            "SELECT R.CODIGO_REPRESENTANTE, E.FANTASIA FROM ORVEX_FIN.REPRESENTANTE R, "
            "ORVEX_VEN.ENTIDADE E WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND R.ID_ENTIDADE = :ID",
            {{"ID", id}});
        if (rep->eof()) falha("Representante não cadastrado!", false, DBEdit3);
        editaSeNecessario();
        t.fieldByName("CODIGO_REPRESENTANTE").setValue(rep->fieldByName("CODIGO_REPRESENTANTE").value());
        t.fieldByName("Representante").setValue(rep->fieldByName("FANTASIA").value());
        // Checked after the code and name are written, so a refusal here leaves them in the
        // release, and the abort skips the default table and condition.
        if (EntidadeAtiva(valor(Q_Entidade->fieldByName("ID_ENTIDADE"))) != 1)
            falha("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", true,
                  nullptr);
    }
    padroes();
}

// Works like DBEdit3Exit for the client, except that a code of 0 is searched too. Only a Null code
// skips the search.
void TF_LiberacaoPrecoDetalhe::DBEdit1Exit(forms::Component*) {
    db::Query& t = tabela();
    const db::Field& codigo = t.fieldByName("CODIGO_ENTIDADE_CLIENTE");
    if (!codigo.isNull() && RegistroAlterado(&t)) {
        Q_Entidade->close();
        Q_Entidade->paramByName("CODIGO_ENTIDADE").setValue(codigo.value());
        Q_Entidade->open();
        const db::Value id = Q_Entidade->eof() ? db::Value{} : Q_Entidade->fieldByName("ID_ENTIDADE").value();
        auto cli = consulta(
            "SELECT C.CODIGO_CLIENTE, E.FANTASIA FROM ORVEX_FIN.CLIENTE C, ORVEX_VEN.ENTIDADE E "
            "WHERE E.ID_ENTIDADE = C.ID_ENTIDADE AND C.ID_ENTIDADE = :ID",
            {{"ID", id}});
        if (cli->eof()) falha("Cliente não cadastrado!", false, DBEdit1);
        editaSeNecessario();
        t.fieldByName("CODIGO_CLIENTE").setValue(cli->fieldByName("CODIGO_CLIENTE").value());
        t.fieldByName("Cliente").setValue(cli->fieldByName("FANTASIA").value());
        // The client with code 0 is exempt from the check for inactive entities; any other code
        // must belong to an active one.
        if (codigo.asFloat() != 0 && EntidadeAtiva(valor(Q_Entidade->fieldByName("ID_ENTIDADE"))) != 1)
            falha("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", true,
                  nullptr);
    }
    padroes();
}

// Proposes table and condition once both client and representative are known, whichever was filled
// last, as both exit handlers end here. The table must come first: the condition is searched for
// that table, and the table's price type decides whether a condition is allowed at all.
void TF_LiberacaoPrecoDetalhe::padroes() {
    db::Query& t = tabela();
    // The keys of a stored release never change: no defaults for it.
    if (t.state() != db::DatasetState::Insert) return;
    if (t.fieldByName("CODIGO_ENTIDADE_CLIENTE").isNull() || t.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").isNull())
        return;
    BuscaTabelaPrecoPadrao();
    BuscaCondicaoPagamentoPadrao();
}

// Looks first among the client's own tables and takes the first row, the one marked as default if
// there is one. Without any, it turns to the representative's tables. When nothing qualifies, the
// release keeps the table it had.
void TF_LiberacaoPrecoDetalhe::BuscaTabelaPrecoPadrao() {
    db::Query& t = tabela();
    const bool porEmpresa = lista().TabelaPrecoDescentralizada();
    const std::string empresa = porEmpresa ? " AND T.CODIGO_EMPRESA = :EMPRESA" : "";
    std::vector<std::pair<const char*, db::Value>> ps{{"CLIENTE", t.fieldByName("CODIGO_CLIENTE").value()}};
    if (porEmpresa) ps.emplace_back("EMPRESA", t.fieldByName("CODIGO_EMPRESA").value());
    // NVL matters in the ordering: Oracle puts nulls first in a descending sort, so without it an
    // unmarked table would come ahead of the one whose PADRAO is 1.
    auto q = consulta(
        "SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_PRECO, "
        "T.VARIACAO_UNIDADE_VENDIDA FROM ORVEX_FIN.CLIENTE_TABELA_PRECO C, ORVEX_VEN.TABELA_PRECO T "
        "WHERE T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO AND C.CODIGO_CLIENTE = :CLIENTE "
        "AND NVL(T.CANCELADO, 0) <> 1" +
            empresa + " ORDER BY NVL(C.PADRAO,0) DESC",
        ps);
    if (q->eof() && !t.fieldByName("CODIGO_REPRESENTANTE").isNull()) {
        // Only the first parameter is exchanged; EMPRESA, when present, stays in second place and
        // serves this statement as well.
        ps[0] = {"REPRESENTANTE", t.fieldByName("CODIGO_REPRESENTANTE").value()};
        q = consulta(
            "SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_PRECO, "
            "T.VARIACAO_UNIDADE_VENDIDA FROM ORVEX_VEN.TABELA_PRECO_REPRESENTANTE R, ORVEX_VEN.TABELA_PRECO T "
            "WHERE T.SEQUENCIAL_TABELA_PRECO = R.SEQUENCIAL_TABELA_PRECO "
            "AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1" +
                empresa,
            ps);
        // The representative's tables carry no default mark here, so one is proposed only if there
        // is no choice: with one table it is taken, with none or two the field is left for the
        // user.
        if (q->recordCount() != 1) return;
    }
    if (q->eof()) return;
    editaSeNecessario();
    t.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(q->fieldByName("SEQUENCIAL_TABELA_PRECO").value());
    t.fieldByName("Número Tabela").setValue(q->fieldByName("NUMERO_TABELA").value());
    t.fieldByName("Tabela Preço").setValue(q->fieldByName("DESCRICAO").value());
    // The proposed table brings its own terms, as one typed would.
    AtivaCondicaoPagamento(q->fieldByName("TIPO_PRECO").asString() != "UN");
    HabilitaPesoMinimo(valor(q->fieldByName("VARIACAO_UNIDADE_VENDIDA")) == 1);
}

// Proposes a condition only when the table allows one and a table is known. A single valid
// condition is taken even if it is not the principal one; among several, only one marked as
// principal is.
void TF_LiberacaoPrecoDetalhe::BuscaCondicaoPagamentoPadrao() {
    db::Query& t = tabela();
    if (!CondicaoAtiva || t.fieldByName("SEQUENCIAL_TABELA_PRECO").isNull()) return;
    auto q = consulta(
        "SELECT DISTINCT CP.SEQUENCIAL_CONDICAO_PAGAMENTO, CP.CODIGO_CONDICAO_PAGAMENTO, "
        "CP.DESCRICAO, NVL(S.PRINCIPAL, 0) PRINCIPAL FROM ORVEX_FIN.CONDICAO_SITUACAO S, "
        "ORVEX_VEN.CONDICAO_PAGAMENTO CP WHERE CP.SEQUENCIAL_CONDICAO_PAGAMENTO = "
        "S.SEQUENCIAL_CONDICAO_PAGAMENTO AND " +
            commercial::condicoesValidasSql(valor(t.fieldByName("CODIGO_CLIENTE")),
                                            valor(t.fieldByName("SEQUENCIAL_TABELA_PRECO"))),
        {});
    if (q->eof()) return;
    // With rows whose PRINCIPAL is 0, 1, 0 the loop stops on the second. With 0, 0 it runs to the
    // end and nothing is proposed.
    if (q->recordCount() != 1) {
        while (!q->eof() && valor(q->fieldByName("PRINCIPAL")) != 1) q->next();
        if (q->eof()) return;
    }
    editaSeNecessario();
    t.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(q->fieldByName("CODIGO_CONDICAO_PAGAMENTO").value());
    t.fieldByName("Condição Pagamento").setValue(q->fieldByName("DESCRICAO").value());
    t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(q->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").value());
}

// Resolves a typed table number. Empty text, "0" or an unchanged record leaves everything as it
// is. In a company with decentralised tables the number is searched within the release's company
// only.
void TF_LiberacaoPrecoDetalhe::DBEdit5Exit(forms::Component*) {
    db::Query& t = tabela();
    const std::string texto = db::trimmed(DBEdit5->text());
    if (texto.empty() || texto == "0" || !RegistroAlterado(&t)) return;
    const bool porEmpresa = lista().TabelaPrecoDescentralizada();
    std::vector<std::pair<const char*, db::Value>> ps{{"NUMERO", t.fieldByName("Número Tabela").value()}};
    if (porEmpresa) ps.emplace_back("EMPRESA", t.fieldByName("CODIGO_EMPRESA").value());
    auto q = consulta(std::string("SELECT SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO, VARIACAO_UNIDADE_VENDIDA "
                                  "FROM ORVEX_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO") +
                          (porEmpresa ? " AND CODIGO_EMPRESA = :EMPRESA" : ""),
                      ps);
    if (q->eof()) falha("Tabela de preço não cadastrada!", false, DBEdit5);
    editaSeNecessario();
    t.fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(q->fieldByName("SEQUENCIAL_TABELA_PRECO").value());
    t.fieldByName("Tabela Preço").setValue(q->fieldByName("DESCRICAO").value());
    // The condition and the quantity panel are settled before the price is refreshed below,
    // because the price search uses both.
    AtivaCondicaoPagamento(q->fieldByName("TIPO_PRECO").asString() != "UN");
    HabilitaPesoMinimo(valor(q->fieldByName("VARIACAO_UNIDADE_VENDIDA")) == 1);
    AdrockDBDateTimeEdit1Exit(nullptr);
}

// Opens or closes the payment condition; the table handlers close it for price type "UN". Closing
// also clears the three condition fields, so none chosen under an earlier table stays behind.
// CondicaoAtiva remembers the state for BuscaCondicaoPagamentoPadrao.
void TF_LiberacaoPrecoDetalhe::AtivaCondicaoPagamento(bool active) {
    if (!active) {
        editaSeNecessario();
        for (const char* f : {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
            tabela().fieldByName(f).clear();
    }
    Ativa_Desativa_Campo(*DBEdit6, active ? 1 : 0);
    SpeedButton4->setEnabled(active);
    CondicaoAtiva = active;
}

// Shows the quantity panel for tables with VARIACAO_UNIDADE_VENDIDA 1. The panel's visibility is
// also what the price refresh and the hand-over test to decide whether a quantity counts.
void TF_LiberacaoPrecoDetalhe::HabilitaPesoMinimo(bool visible) {
    Panel2->setVisible(visible);
    db::Query& t = tabela();
    // When the release is only being viewed, the panel changes but no field does. During an edit
    // the flag is written too, and FormShow reads it to restore the panel.
    if (!t.editing()) return;
    if (!visible) t.fieldByName("PESO_MINIMO_LIBERACAO").clear();
    t.fieldByName("VARIACAO_UNIDADE_VENDIDA").setAsInteger(visible ? 1 : 0);
}

// Resolves the typed condition and then checks that it is valid for the client and table. An empty
// code is accepted and clears the condition, without a price refresh.
void TF_LiberacaoPrecoDetalhe::DBEdit6Exit(forms::Component*) {
    db::Query& t = tabela();
    if (t.fieldByName("CODIGO_CONDICAO_PAGAMENTO").isNull()) {
        // An emptied code leaves no condition behind.
        if (t.editing()) {
            t.fieldByName("CODIGO_CONDICAO_PAGAMENTO").clear();
            t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").clear();
            t.fieldByName("Condição Pagamento").clear();
        }
        return;
    }
    const std::string texto = db::trimmed(DBEdit6->text());
    if (!texto.empty() && texto != "0" && RegistroAlterado(&t)) {
        auto q = consulta(
            "SELECT SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO FROM ORVEX_VEN.CONDICAO_PAGAMENTO "
            "WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO",
            {{"CODIGO", t.fieldByName("CODIGO_CONDICAO_PAGAMENTO").value()}});
        editaSeNecessario();
        // An unknown code stores Null instead of stopping here, and the test below then refuses it
        // with the same message as a condition that does not belong to the table.
        t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
            .setValue(q->eof() ? db::Value{} : q->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").value());
        t.fieldByName("Condição Pagamento").setValue(q->eof() ? db::Value{} : q->fieldByName("DESCRICAO").value());
    }
    // Runs even when the code itself did not change, because the client or table may have changed
    // since it was chosen. The Null test comes first, so condicaoValida is called only with a
    // condition that was found.
    if (t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull() ||
        !commercial::condicaoValida(valor(t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")),
                                    valor(t.fieldByName("CODIGO_CLIENTE")),
                                    valor(t.fieldByName("SEQUENCIAL_TABELA_PRECO")))) {
        forms::messageDlg("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !",
                          forms::MsgKind::warning, {forms::MsgButton::ok});
        // The refused condition is cleared before the abort, so the release does not keep a code
        // that failed the check.
        editaSeNecessario();
        for (const char* f : {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
            t.fieldByName(f).clear();
        throw db::Abort();
    }
    AdrockDBDateTimeEdit1Exit(nullptr);
}

// Resolves the product whenever the edit has text, without asking RegistroAlterado first. Empty
// text skips the search but still refreshes the price.
void TF_LiberacaoPrecoDetalhe::DBEdit2Exit(forms::Component*) {
    db::Query& t = tabela();
    if (!db::trimmed(DBEdit2->text()).empty()) {
        auto q = consulta("SELECT SEQUENCIAL_PRODUTO, DESCRICAO FROM ORVEX_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO",
                          {{"CODIGO", t.fieldByName("CODIGO_PRODUTO").asString()}});
        if (q->eof()) falha("Produto não cadastrado!", false, DBEdit2);
        editaSeNecessario();
        t.fieldByName("SEQUENCIAL_PRODUTO").setValue(q->fieldByName("SEQUENCIAL_PRODUTO").value());
        t.fieldByName("Produto").setValue(q->fieldByName("DESCRICAO").value());
    }
    AdrockDBDateTimeEdit1Exit(nullptr);
}

// The common price refresh: the handlers of table, condition, product and quantity end here, since
// each of them can change the price found. It fills the previous price, the previous cost and the
// sale flag. A stored release keeps the prices recorded when it was made.
void TF_LiberacaoPrecoDetalhe::AdrockDBDateTimeEdit1Exit(forms::Component*) {
    db::Query& t = tabela();
    if (t.state() != db::DatasetState::Insert) return;
    // A hidden panel counts as quantity 0, whatever the field still holds.
    const double quantidade = Panel2->visible() ? valor(t.fieldByName("PESO_MINIMO_LIBERACAO")) : 0;
    const auto preco = commercial::precoTabelaLiberacao(
        valor(t.fieldByName("SEQUENCIAL_TABELA_PRECO")), valor(t.fieldByName("SEQUENCIAL_PRODUTO")),
        valor(t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")), quantidade);
    // With no price found, the earlier values stay in the fields.
    if (!preco) return;
    t.fieldByName("Preço Anterior").setAsFloat(preco->preco);
    t.fieldByName("PRECO_CUSTO_ANTERIOR").setAsFloat(preco->custo);
    // The sale flag is optional in the result. When the price carries none, the field is cleared
    // so that a flag from an earlier table or product does not remain.
    if (preco->vendaLiberada) t.fieldByName("VENDA_LIBERADA").setAsFloat(*preco->vendaLiberada);
    else t.fieldByName("VENDA_LIBERADA").clear();
}

void TF_LiberacaoPrecoDetalhe::DBEdit9Exit(forms::Component* sender) { AdrockDBDateTimeEdit1Exit(sender); }

// Warns as soon as the released price leaves the user's discount ranges. It writes no field and
// does not abort, so the user can go on typing; the refusal proper belongs to the validation at
// post.
void TF_LiberacaoPrecoDetalhe::DBEdit4Exit(forms::Component*) {
    db::Query& t = tabela();
    const double liberado = valor(t.fieldByName("Preço Liberado"));
    const auto desconto = commercial::calculaDesconto(valor(t.fieldByName("Preço Anterior")), liberado);
    if (!desconto) return;
    const auto decisao = commercial::aplicaFaixas(commercial::leFaixasUsuario(),
                                                  commercial::permiteLiberacaoForaFaixa(), *desconto, liberado);
    if (decisao.resultado == commercial::ResultadoFaixa::recusado)
        forms::messageDlg(decisao.mensagem, forms::MsgKind::warning, {forms::MsgButton::ok});
}

// Runs a search and treats the result as if it had been typed. Setting the field from code does
// not leave the edit, so the exit handler is called explicitly to fill the keys, the name and the
// price. A cancelled search gives Null and changes nothing.
void TF_LiberacaoPrecoDetalhe::pesquisa(forms::DBEdit* edit, const std::string& sql, int resultado, int coluna,
                                        int operador, const char* campo, const std::string& ordem,
                                        void (TF_LiberacaoPrecoDetalhe::*saida)(forms::Component*)) {
    if (edit->canFocus()) edit->setFocus();
    const db::Value escolhido = F_PesquisaGlobal5->Open(sql, resultado, coluna, operador, pgWordSearch, ordem);
    if (db::isNull(escolhido)) return;
    editaSeNecessario();
    tabela().fieldByName(campo).setValue(escolhido);
    (this->*saida)(edit);
}

void TF_LiberacaoPrecoDetalhe::SpeedButton2Click(forms::Component*) {
    pesquisa(DBEdit3,
             "SELECT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" FROM ORVEX_VEN.V_ENTIDADE E, "
             "ORVEX_FIN.REPRESENTANTE R WHERE R.ID_ENTIDADE = E.ID_ENTIDADE",
             1, 2, 3, "CODIGO_ENTIDADE_REPRESENTANTE", "", &TF_LiberacaoPrecoDetalhe::DBEdit3Exit);
}

// Offers only the clients linked to the representative already in the release, so that one has to
// be filled first. The number is written into the text because pesquisa takes finished SQL without
// parameters.
void TF_LiberacaoPrecoDetalhe::SpeedButton8Click(forms::Component*) {
    pesquisa(DBEdit1,
             "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", "
             "E.CPF_CNPJ \"CNPJ\" FROM ORVEX_FIN.CLIENTE_REPRESENTANTE CR, ORVEX_FIN.CLIENTE C, ORVEX_VEN.V_ENTIDADE E "
             "WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE AND E.ID_ENTIDADE = C.ID_ENTIDADE "
             "AND CR.CODIGO_REPRESENTANTE = " +
                 commercial::numeroSql(valor(tabela().fieldByName("CODIGO_REPRESENTANTE"))),
             1, 2, 3, "CODIGO_ENTIDADE_CLIENTE", "Fantasia", &TF_LiberacaoPrecoDetalhe::DBEdit1Exit);
}

// Offers the representative's tables that are not cancelled, limited to the release's company
// under the same setting that DBEdit5Exit and the default search apply.
void TF_LiberacaoPrecoDetalhe::SpeedButton3Click(forms::Component*) {
    db::Query& t = tabela();
    std::string sql =
        "SELECT T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\" FROM ORVEX_VEN.TABELA_PRECO T, "
        "ORVEX_VEN.TABELA_PRECO_REPRESENTANTE R WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO "
        "AND NVL(T.CANCELADO, 0) <> 1 AND R.CODIGO_REPRESENTANTE = " +
        commercial::numeroSql(valor(t.fieldByName("CODIGO_REPRESENTANTE")));
    if (lista().TabelaPrecoDescentralizada())
        sql += " AND T.CODIGO_EMPRESA = " + commercial::numeroSql(valor(t.fieldByName("CODIGO_EMPRESA")));
    pesquisa(DBEdit5, sql, 1, 1, 3, "Número Tabela", "", &TF_LiberacaoPrecoDetalhe::DBEdit5Exit);
}

// Uses the same condicoesValidasSql filter as the default proposal, so both offer the same
// conditions. The description comes first in this list and the code second, hence result column 2
// where the other searches use 1.
void TF_LiberacaoPrecoDetalhe::SpeedButton4Click(forms::Component*) {
    db::Query& t = tabela();
    pesquisa(DBEdit6,
             "SELECT DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\" "
             "FROM ORVEX_FIN.CONDICAO_SITUACAO S, ORVEX_VEN.CONDICAO_PAGAMENTO CP "
             "WHERE CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO AND " +
                 commercial::condicoesValidasSql(valor(t.fieldByName("CODIGO_CLIENTE")),
                                                 valor(t.fieldByName("SEQUENCIAL_TABELA_PRECO"))),
             2, 1, 3, "CODIGO_CONDICAO_PAGAMENTO", "", &TF_LiberacaoPrecoDetalhe::DBEdit6Exit);
}

// Offers only products that have an item in the chosen price table, so the table must be filled
// first.
void TF_LiberacaoPrecoDetalhe::SpeedButton1Click(forms::Component*) {
    pesquisa(DBEdit2,
             "SELECT DISTINCT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" FROM ORVEX_VEN.PRODUTO P, "
             "ORVEX_VEN.ITEM_PRECO I WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
             "AND I.SEQUENCIAL_TABELA_PRECO = " +
                 commercial::numeroSql(valor(tabela().fieldByName("SEQUENCIAL_TABELA_PRECO"))),
             1, 2, 1, "CODIGO_PRODUTO", "", &TF_LiberacaoPrecoDetalhe::DBEdit2Exit);
}

// Fills the release from the first entry handed over by the order form; the caller must make sure
// there is one. The code fields go through the exit handlers, so the order's data passes the same
// searches and refusals as typed data.
void TF_LiberacaoPrecoDetalhe::CarregaDadosTelaPedido() {
    const TLiberacaoTelaPedido& r = vLiberacaoTelaPedido.front();
    db::Query& t = tabela();
    // Whatever the hand-over reaches, the keys stay the order's.
    const auto trava = core::onScopeExit([this] { travaChaves(true); });
    // For a stored release only the new price is taken over; keys, commission and cost stay as
    // they were recorded.
    if (t.state() != db::DatasetState::Insert) {
        editaSeNecessario();
        t.fieldByName("Preço Liberado").setAsFloat(r.PRECO_LIBERADO);
        return;
    }
    try {
        // The company comes first because the table searches below may filter by it.
        t.fieldByName("CODIGO_EMPRESA").setAsFloat(r.CODIGO_EMPRESA);
        t.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsFloat(r.CODIGO_REPRESENTANTE);
        DBEdit3Exit(DBEdit3);
        t.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(r.CODIGO_CLIENTE);
        DBEdit1Exit(DBEdit1);
        // Overwrites the table that the client's handler may just have proposed; the order's own
        // table wins.
        t.fieldByName("Número Tabela").setAsFloat(r.NUMERO_TABELA);
        DBEdit5Exit(DBEdit5);
        // The product code arrives as a number while its field takes text, so it is formatted
        // before the search.
        t.fieldByName("CODIGO_PRODUTO").setAsString(commercial::numeroSql(r.CODIGO_PRODUTO));
        DBEdit2Exit(DBEdit2);
        // These are starting values. The refreshes further down replace the previous price, the
        // previous cost and the sale flag whenever the table has a price: a handed-over 10.00
        // becomes 9.50 if the table says 9.50.
        t.fieldByName("Preço Anterior").setAsFloat(r.PRECO_ANTERIOR);
        t.fieldByName("Preço Liberado").setAsFloat(r.PRECO_LIBERADO);
        t.fieldByName("Data").setValue(r.DATA);
        t.fieldByName("COMISSAO").setAsFloat(r.COMISSAO);
        t.fieldByName("ALTERA_COMISSAO").setAsFloat(r.ALTERA_COMISSAO);
        t.fieldByName("PRECO_CUSTO_ANTERIOR").setAsFloat(r.PRECO_CUSTO_ANTERIOR);
        t.fieldByName("PRECO_CUSTO_LIBERADO").setAsFloat(r.PRECO_CUSTO_LIBERADO);
        t.fieldByName("ALTERA_PRECO_CUSTO").setAsFloat(r.ALTERA_PRECO_CUSTO);
        t.fieldByName("VENDA_LIBERADA").setAsFloat(r.VENDA_LIBERADA);
        t.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setAsFloat(r.LIBERADO_PRECO_FORA_ALCADA);
        t.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(r.SEQUENCIAL_ITEM_PEDIDO);
        // DBEdit5Exit has already opened or closed this edit for the order's table, so a condition
        // is handed over only where the table accepts one.
        if (!DBEdit6->readOnly()) {
            t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsFloat(r.SEQUENCIAL_CONDICAO_PAGAMENTO);
            t.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsString(r.CODIGO_CONDICAO_PAGAMENTO);
            DBEdit6Exit(DBEdit6);
        }
        AdrockDBDateTimeEdit1Exit(AdrockDBDateTimeEdit1);
        // The quantity is written only if the table uses it, and DBEdit9Exit then refreshes the
        // price for that quantity. The discount check comes last because it compares against the
        // final previous price.
        if (Panel2->visible()) t.fieldByName("PESO_MINIMO_LIBERACAO").setAsFloat(r.PESO_MINIMO_LIBERACAO);
        DBEdit9Exit(DBEdit9);
        DBEdit4Exit(DBEdit4);
    } catch (const db::Abort&) {
        // The refusal was shown; the hand-over stops where it was refused.
    }
    // Reached after a complete or a refused hand-over, but not after altering a stored release,
    // which returned earlier.
    B_Novo->setEnabled(false);
}
