/*
 * Shows and edits one credit-limit request in the dataset owned by the list window, beside the
 * client's present credit position read by a second query. Leaving the client code copies the
 * client's data into the record and, when the code differs, reruns that query, whose after-open
 * handler fills the figures. Most captions here are copies rather than bound controls, so a change
 * to the record has to be followed by AtualizaTextos. Other code enters through DadosCliente,
 * which inserts a request, locks the client and runs the form modally. Locks set for one run are
 * released on close, because the form is used again.
 */
#include "commercial/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "commercial/U_Solicita_Alteracao_Limite_Credito.h"
#include "dbutil/Rotinas.h"
#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/grid/DisplayFormat.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

// Set by the constructor, so it points at the form built last; the destructor clears it only while
// it still points at the form being destroyed.
TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;

namespace {

const char* const kFormatoValorSolicitado = "###,###,##0.00";
const char* const kFormatoSituacao = "#,###,###,##0.00";
const char* const kClienteNaoCadastrado = "Cliente não Cadastrado no Sistema!";
const char* const kValorInvalido = "Valor Solicitado inválido! Informe um valor maior ou igual a zero.";
const unsigned kVermelho = 0xFF0000;
const unsigned kAzulMarinho = 0x000080;

// X is a single row built from DUAL and both tables are left joined to it, so a null or
// unregistered code still gives a row, with CGC_MATRIZ null. The available amount is limit plus
// tolerance minus debt minus pending orders: a limit of 1000 with tolerance 10, debt 300 and
// pending orders 200 gives 1000 + 100 - 300 - 200 = 600. The NVL calls matter, since one null term
// would make the whole sum null.
const char* const kSituacaoCliente =
    "SELECT /*PRG#9085*/ C.CGC_MATRIZ, S.DESCRICAO \"DESCRICAO_SITUACAO\","
    " NVL(C.LIMITE_PEDIDO, 0) \"VALOR_LIMITE_PEDIDO\","
    " NVL((SELECT MAX(M.LIMITE_PEDIDO) FROM ORVEX_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ), 0)"
    " \"VALOR_LIMITE_PEDIDO_REDE\","
    " X.LIMITE \"VALOR_CREDITO_TOTAL\","
    " NVL(X.LIMITE, 0) * X.TOLERANCIA / 100 \"VALOR_TOLERANCIA_CTG\","
    " X.DEBITO \"VALOR_DEBITO_FINANCEIRO\","
    " X.PEDIDOS \"VALOR_DEBITO_PED_EXIBICAO\","
    " NVL(X.DEBITO, 0) + NVL(X.PEDIDOS, 0) \"VALOR_DEBITO_TOTAL\","
    " NVL(X.LIMITE, 0) + NVL(X.LIMITE, 0) * X.TOLERANCIA / 100 - NVL(X.DEBITO, 0) - NVL(X.PEDIDOS, 0)"
    " \"VALOR_DISPONIVEL_EXIBICAO\""
    " FROM (SELECT :CODIGO_CLIENTE CODIGO_CLIENTE,"
    " ORVEX_FIN.PKG_CLIENTE.LIMITE_CREDITO(:CODIGO_CLIENTE) LIMITE,"
    " ORVEX_FIN.PKG_CLIENTE.VALOR_DEBITO(:CODIGO_CLIENTE) DEBITO,"
    " ORVEX_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(:CODIGO_CLIENTE, 0, 0) PEDIDOS,"
    " NVL((SELECT CP.TOLERANCIA FROM ORVEX_VEN.CATEGORIA_PEDIDO CP"
    " WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO), 0) TOLERANCIA FROM DUAL) X"
    " LEFT JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = X.CODIGO_CLIENTE"
    " LEFT JOIN ORVEX_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE";

const char* const kClientes =
    "SELECT /*PRG# 9086*/ CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão Social\", CGC \"CNPJ\""
    " FROM ORVEX_FIN.CLIENTE";

// The situation's fields behind the six rows of each column.
const char* const kCamposCliente[6] = {"VALOR_CREDITO_TOTAL",       "VALOR_TOLERANCIA_CTG",
                                       "VALOR_DEBITO_FINANCEIRO",   "VALOR_DEBITO_PED_EXIBICAO",
                                       "VALOR_DISPONIVEL_EXIBICAO", "VALOR_LIMITE_PEDIDO"};
const char* const kCamposRede[6] = {"VALOR_CREDITO_TOTAL",       "VALOR_TOLERANCIA_CTG",
                                    "VALOR_DEBITO_FINANCEIRO",   "VALOR_DEBITO_PED_EXIBICAO",
                                    "VALOR_DISPONIVEL_EXIBICAO", "VALOR_LIMITE_PEDIDO_REDE"};
// Row i here, in the two field lists above and in the DBT_Cliente and DBT_Rede labels is the same
// line of the box. A row added or moved must change in all of them, and the loops that run to 6
// with them.
const char* const kLinhas[6] = {"Limite Crédito", "Tolerância Categ.", "Débito", "Pedidos Pendentes",
                                "Saldo",          "Limite p/ Pedido"};

// The digits of `valor` laid into the picture part of an edit mask ("9" a
// digit, anything else a literal); the text as it is when the number of
// digits does not fit the picture.
std::string aplicaMascara(const std::string& valor, const std::string& mascara) {
    // Only the part before the first semicolon is the picture; the rest of an edit mask holds its
    // options. "999.999.999-99;0;_" leaves "999.999.999-99".
    const std::string figura = mascara.substr(0, mascara.find(';'));
    const std::string digitos = SomenteNumeros(valor);
    std::size_t posicoes = 0;
    for (char c : figura)
        if (c == '9') ++posicoes;
    // The counts must be equal, otherwise the digit index below would run past the end or drop
    // digits. With the picture of eleven nines, "12345678901" becomes "123.456.789-01", while a
    // ten-digit value is returned untouched.
    if (figura.empty() || digitos.size() != posicoes) return valor;
    std::string texto;
    std::size_t i = 0;
    for (char c : figura) texto += c == '9' ? digitos[i++] : c;
    return texto;
}

// An amount typed with or without thousands separators ("1.234,56",
// "1234,56", "1234.56"); nullopt when the text is not a non-negative amount.
std::optional<double> leValor(const std::string& texto) {
    // Blanks are dropped wherever they stand, so "1 234,56" reads like "1234,56". Text made only
    // of blanks yields nullopt here; the field's set handler deals with empty text before calling
    // this.
    std::string limpo;
    for (char c : texto)
        if (!std::isspace(static_cast<unsigned char>(c))) limpo += c;
    if (limpo.empty()) return std::nullopt;
    // The last comma, if there is one, is the decimal mark and dots are then separators:
    // "1.234,56" loses its dot, the comma turns into a point, and strtod reads "1234.56". Without
    // a comma, the last dot is the decimal point, as in "1234.56".
    const std::size_t virgula = limpo.rfind(',');
    std::string numero;
    for (std::size_t i = 0; i < limpo.size(); ++i) {
        const char c = limpo[i];
        // The order of these tests decides the meaning of each character. An earlier comma, as in
        // "1,234,56", falls through to the final test and rejects the text, as do a sign, a letter
        // or a currency symbol.
        if (std::isdigit(static_cast<unsigned char>(c))) numero += c;
        else if (c == ',' && i == virgula) numero += '.';
        else if (c == '.' && virgula != std::string::npos) continue;
        else if (c == '.' && limpo.find('.', i + 1) == std::string::npos) numero += '.';
        else if (c != '.') return std::nullopt;
    }
    if (numero.empty() || numero == ".") return std::nullopt;
    char* fim = nullptr;
    const double valor = std::strtod(numero.c_str(), &fim);
    // The whole text must have been consumed and the result be finite, so a digit string too long
    // for a double is refused instead of becoming infinity. Zero is accepted.
    if (fim == numero.c_str() || *fim != '\0' || !std::isfinite(valor) || valor < 0) return std::nullopt;
    return valor;
}

// The client of the situation query; a request without client reads none.
void defineCliente(db::Query& q, const db::Value& codigo) {
    db::Param& p = q.paramByName("CODIGO_CLIENTE");
    p.setValue(codigo);
    // A parameter still without a type after receiving its value, as can happen with a null code,
    // is declared numeric so that it is bound with a definite type.
    if (p.dataType() == db::DataType::Unknown) p.setDataType(db::DataType::Float);
}

std::string texto(db::Dataset& d, const char* campo) { return d.fieldByName(campo).asString(); }

}  // namespace

// Builds the controls in code and binds the editable ones to the list's data source. The list is
// held by reference and must outlive this form.
TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(
    forms::Component* owner, TF_Solicita_Alteracao_Limite_Credito& lista, std::string name)
    : TF_DetailGrid5(owner, std::move(name)),
      lista_(lista) {
    setCaption("Detalhes Solicitação de Limite de Crédito");
    setBounds(0, 0, 760, 470);

    Q_Situacao_Cliente = std::make_unique<db::Query>("Q_Situacao_Cliente");
    Q_Situacao_Cliente->setDatabaseName("Data_Base");
    Q_Situacao_Cliente->sql().setText(kSituacaoCliente);
    // The handler captures this form, which is why the destructor detaches it before the members
    // go.
    Q_Situacao_Cliente->afterOpen = [this](db::Dataset&) { Q_Situacao_ClienteAfterOpen(); };
    Q_Situacao_Cliente->paramByName("CODIGO_CLIENTE").setDataType(db::DataType::Float);
    // No order category reaches the request form: the tolerance stays 0.
    Q_Situacao_Cliente->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setDataType(db::DataType::Float);
    DS_Situacao_Cliente = std::make_unique<db::DataSource>(Q_Situacao_Cliente.get());

    // The source belongs to the list, so what is typed here goes straight into the list's current
    // record; there is no separate copy to carry back.
    db::DataSource* fonte = lista_.DS_MainTable.get();
    Panel_Dados = new forms::Panel(this, this, "Panel_Dados");
    Panel_Dados->setAlign(forms::Align::client);
    auto rotulo = [this](forms::Control* pai, const char* nome, const char* titulo, int x, int y, int largura) {
        auto* l = new forms::Label(this, pai, nome, titulo);
        l->setBounds(x, y, largura, 18);
        return l;
    };
    auto valor = [this](forms::Control* pai, const char* nome, int x, int y, int largura) {
        auto* l = new forms::Label(this, pai, nome, "");
        l->setBounds(x, y, largura, 18);
        l->setBold(true);
        return l;
    };

    LBL_Codigo = rotulo(Panel_Dados, "LBL_Codigo", "Cliente", 12, 14, 110);
    DBE_Codigo = new forms::DBEdit(this, Panel_Dados, "DBE_Codigo");
    DBE_Codigo->setDataSource(fonte);
    DBE_Codigo->setDataField("CODIGO_CLIENTE");
    DBE_Codigo->setBounds(126, 10, 90, 24);
    B_ProcuraCliente = new forms::SpeedButton(this, Panel_Dados, "B_ProcuraCliente", "...");
    B_ProcuraCliente->setHint("Pesquisa clientes");
    B_ProcuraCliente->setBounds(218, 10, 24, 24);
    LBL_CNPJ = rotulo(Panel_Dados, "LBL_CNPJ", "CNPJ ", 12, 42, 110);
    DBT_CNPJ = valor(Panel_Dados, "DBT_CNPJ", 126, 42, 200);
    LBL_RazaoSocial = rotulo(Panel_Dados, "LBL_RazaoSocial", "Razão Social ", 12, 66, 110);
    DBT_RazaoSocial = valor(Panel_Dados, "DBT_RazaoSocial", 126, 66, 600);
    LBL_NomeFantasia = rotulo(Panel_Dados, "LBL_NomeFantasia", "Nome Fantasia ", 12, 90, 110);
    DBT_NomeFantasia = valor(Panel_Dados, "DBT_NomeFantasia", 126, 90, 600);
    LBL_LimiteSolicitado = rotulo(Panel_Dados, "LBL_LimiteSolicitado", "Limite Solicitado", 12, 118, 110);
    DBE_LimiteSolicitado = new forms::DBEdit(this, Panel_Dados, "DBE_LimiteSolicitado");
    DBE_LimiteSolicitado->setDataSource(fonte);
    DBE_LimiteSolicitado->setDataField("VALOR_SOLICITADO");
    DBE_LimiteSolicitado->setAlignment(forms::TextAlignment::right);
    DBE_LimiteSolicitado->setBounds(126, 114, 130, 24);
    LBL_Motivo = rotulo(Panel_Dados, "LBL_Motivo", "Motivo", 12, 146, 110);
    DBM_Motivo = new forms::DBMemo(this, Panel_Dados, "DBM_Motivo");
    DBM_Motivo->setDataSource(fonte);
    DBM_Motivo->setDataField("MOTIVO");
    DBM_Motivo->setMaxLength(128);
    DBM_Motivo->setBounds(126, 144, 330, 90);

    GB_Solicitacao = new forms::GroupBox(this, Panel_Dados, "GB_Solicitacao", "Esta Solicitação");
    GB_Solicitacao->setBounds(470, 112, 270, 122);
    const char* titulos[] = {"Situação", "Solicitante", "Data Situação", "Aprovado por", "Origem"};
    // Addresses of the member pointers, so the loop can store each label it creates. The three
    // arrays run in parallel: entry i gives the title, the member and the component name of the
    // same row.
    forms::Label** campos[] = {&DBT_Situacao, &DBT_User, &DBT_DataUser, &DBT_AprovadoPor, &DBT_Origem};
    const char* nomes[] = {"DBT_Situacao", "DBT_User", "DBT_DataUser", "DBT_AprovadoPor", "DBT_Origem"};
    for (int i = 0; i < 5; ++i) {
        rotulo(GB_Solicitacao, (std::string("LBL_") + nomes[i] + "_Titulo").c_str(), titulos[i], 10, 20 + i * 20, 90);
        *campos[i] = valor(GB_Solicitacao, nomes[i], 104, 20 + i * 20, 160);
    }

    GB_SituacaoCliente = new forms::GroupBox(this, Panel_Dados, "GB_SituacaoCliente", "Situação do Cliente");
    GB_SituacaoCliente->setBounds(12, 244, 728, 182);
    rotulo(GB_SituacaoCliente, "LBL_Dias", "Situação", 10, 22, 120);
    DBT_Dias = valor(GB_SituacaoCliente, "DBT_Dias", 136, 22, 300);
    LBL_ColunaCliente = valor(GB_SituacaoCliente, "LBL_ColunaCliente", 180, 46, 120);
    LBL_ColunaCliente->setCaption("Cliente");
    LBL_ColunaRede = valor(GB_SituacaoCliente, "LBL_ColunaRede", 340, 46, 120);
    LBL_ColunaRede->setCaption("Rede");
    for (int i = 0; i < 6; ++i) {
        const int y = 68 + i * 18;
        rotulo(GB_SituacaoCliente, ("LBL_Situacao" + std::to_string(i)).c_str(), kLinhas[i], 10, y, 160);
        DBT_Cliente[i] = valor(GB_SituacaoCliente, ("DBT_Cliente" + std::to_string(i)).c_str(), 180, y, 120);
        DBT_Rede[i] = valor(GB_SituacaoCliente, ("DBT_Rede" + std::to_string(i)).c_str(), 340, y, 120);
    }

    FirstTabField = DBE_Codigo;
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    onClose = [this](forms::Component* sender, forms::CloseAction& action) { FormClose(sender, action); };
    DBE_Codigo->onExit = [this](forms::Component* sender) { DBE_CodigoExit(sender); };
    B_ProcuraCliente->onClick = [this](forms::Component* sender) { B_ProcuraClienteClick(sender); };
    B_Grava->onClick = [this](forms::Component* sender) { B_GravaClick(sender); };
    // Leaving the edit shows the value as it was taken, with its format.
    DBE_LimiteSolicitado->onExit = [this, fonte](forms::Component*) { DBE_LimiteSolicitado->setDataSource(fonte); };

    F_Solicita_Alteracao_Limite_Credito_Detalhe = this;
}

TF_Solicita_Alteracao_Limite_Credito_Detalhe::~TF_Solicita_Alteracao_Limite_Credito_Detalhe() {
    Q_Situacao_Cliente->afterOpen = nullptr;
    // A newer form may already have taken the global pointer, and destroying an older one must not
    // wipe it.
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe == this) F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;
}

// Entry for callers that already know the client and the origin. When the access check fails it
// returns before touching the dataset, and ButtonResult keeps its former value.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(double ACodigoCliente, const std::string& AOrigem) {
    if (!lista_.PermiteSolicitar()) return;
    MainTable = lista_.MainTable.get();
    // Closing and reopening reads the list's rows afresh before the new record is inserted among
    // them.
    MainTable->close();
    MainTable->open();
    MainTable->insert();
    MainTable->fieldByName("CODIGO_CLIENTE").setAsFloat(ACodigoCliente);
    // Must come after insert(): the list's after-insert step gives a new record the origin "MA",
    // which the caller's origin replaces here. The code and its display words are separate fields
    // and have to be set together.
    MainTable->fieldByName("ORIGEM").setAsString(AOrigem);
    MainTable->fieldByName("ORIGEM_SOLICITACAO").setAsString(SignificadoOrigemLimite(AOrigem));
    // Called by hand because the code was set through the field and no edit has lost focus. It
    // brings the client's name, document and person type into the record.
    DBE_CodigoExit(this);
    // The caller has chosen the client, so neither the client nor the record may be changed for
    // another during this run. HabilitaControles lifts these locks when the form closes.
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    DBE_Codigo->setEnabled(false);
    B_ProcuraCliente->setEnabled(false);
    // Runs however the modal run ends, also by an exception, and cancels a record left unsaved so
    // that the list does not stay in insert. An exception from cancel must be swallowed, since one
    // escaping during unwinding would end the program.
    auto cancelaAberto = core::onScopeExit([this] {
        try {
            if (MainTable && MainTable->editing()) MainTable->cancel();
        } catch (...) {
            // the run's own ending is what the caller sees
        }
    });
    ButtonResult = showModal();
}

// The lookups and texts below need the list's dataset open and placed on the record to show, or
// already in insert.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow(forms::Component* sender) {
    TF_DetailGrid5::FormShow(sender);
    db::Query& tabela = *MainTable;
    ConfiguraTipoPessoa(tabela.fieldByName("TIPO_PESSOA").asString());
    // An existing request keeps its client; only a new one may have it typed or searched. An
    // approved request, situation "A", also has its amount, reason and save controls locked.
    if (tabela.state() == db::DatasetState::Edit) {
        DBE_Codigo->setEnabled(false);
        B_ProcuraCliente->setEnabled(false);
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
        if (tabela.fieldByName("SITUACAO").asString() == "A") {
            DBE_LimiteSolicitado->setEnabled(false);
            DBM_Motivo->setEnabled(false);
            B_Grava->setEnabled(false);
            Grava1->setEnabled(false);
        }
    }
    // The query is closed before its parameter changes and opened again so that it runs for this
    // record's client. Opening fires the after-open handler, which fills the figures; the network
    // column is shown or hidden separately below.
    Q_Situacao_Cliente->close();
    defineCliente(*Q_Situacao_Cliente, tabela.fieldByName("CODIGO_CLIENTE").value());
    Q_Situacao_Cliente->open();
    AtualizaTextos();
    ExibeValoresRede();
    if (DBE_Codigo->enabled() && DBE_Codigo->canFocus()) DBE_Codigo->setFocus();
    else if (DBE_LimiteSolicitado->enabled() && DBE_LimiteSolicitado->canFocus()) DBE_LimiteSolicitado->setFocus();
    // In browse the exit handler puts the record into edit and refreshes the client's data in it.
    // A record already in insert or edit skips this.
    if (tabela.state() == db::DatasetState::Browse) DBE_CodigoExit(sender);
    // Attaches the format and the parser to the amount field, then rebinds the edit so that it
    // shows the value through them.
    ConfiguraMascaraValorSolicitado();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(forms::Component* sender, forms::CloseAction& action) {
    TF_DetailGrid5::FormClose(sender, action);
    // A refused close leaves the form open on the same record, so its locks must stay.
    if (action == forms::CloseAction::none) return;
    HabilitaControles();
}

// Undoes every lock that FormShow and DadosCliente may set. A control newly locked in either place
// has to be added here, or it stays disabled the next time the form is shown.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::HabilitaControles() {
    for (forms::Control* c :
         {static_cast<forms::Control*>(DBE_Codigo), static_cast<forms::Control*>(B_ProcuraCliente),
          static_cast<forms::Control*>(B_Novo), static_cast<forms::Control*>(B_Grava),
          static_cast<forms::Control*>(DBE_LimiteSolicitado), static_cast<forms::Control*>(DBM_Motivo)})
        c->setEnabled(true);
    Novo1->setEnabled(true);
    Grava1->setEnabled(true);
    B_ProcuraCliente->setVisible(true);
}

// Copies the client's data into the record for the code it now holds. It runs on leaving the edit,
// and is also called directly wherever the code is set without the edit, or the form opens in
// browse.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit(forms::Component*) {
    db::Query& tabela = *MainTable;
    const db::Value codigo = tabela.fieldByName("CODIGO_CLIENTE").value();
    std::unique_ptr<db::Params> cliente;
    if (!db::isNull(codigo))
        cliente = RetornaCampos("ORVEX_FIN.CLIENTE", "CODIGO_CLIENTE,CGC,RAZAO_SOCIAL,NOME_FANTAZIA,TIPO_PESSOA",
                                "CODIGO_CLIENTE", "", codigo);
    if (tabela.state() == db::DatasetState::Browse) {
        tabela.edit();
        AtualizaTextos();
    }
    // Gives empty text when there is no client, so a missing code goes through the same loop as a
    // found one and clears the four fields, leaving no data of the previous client.
    auto campo = [&cliente](const char* nome) {
        return cliente ? cliente->paramByName(nome).asString() : std::string();
    };
    const std::string tipoPessoa = campo("TIPO_PESSOA");
    for (const char* nome : {"CGC", "RAZAO_SOCIAL", "NOME_FANTAZIA", "TIPO_PESSOA"}) {
        const std::string v = campo(nome);
        if (v.empty()) tabela.fieldByName(nome).clear();
        else tabela.fieldByName(nome).setAsString(v);
    }
    ConfiguraTipoPessoa(tipoPessoa);
    // The situation beside the request follows the client typed.
    if (Q_Situacao_Cliente->active() && !(Q_Situacao_Cliente->paramByName("CODIGO_CLIENTE").value() == codigo)) {
        // Reached only when the query is open for another code, so leaving the edit unchanged
        // costs no second run. Before the first open, FormShow does the reading.
        Q_Situacao_Cliente->close();
        defineCliente(*Q_Situacao_Cliente, codigo);
        Q_Situacao_Cliente->open();
        ExibeValoresRede();
    }
    AtualizaTextos();
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_ProcuraClienteClick(forms::Component* sender) {
    if (DBE_Codigo->enabled() && DBE_Codigo->canFocus()) DBE_Codigo->setFocus();
    const db::Value codigo = F_PesquisaGlobal5->Open(kClientes, 1, 2, 3, pgWordSearch, "Razão Social");
    // No client was chosen, so the record and its state stay as they were.
    if (db::isNull(codigo)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("CODIGO_CLIENTE").setValue(codigo);
    // Setting the field does not fire the edit's exit event, so the client's data is fetched by
    // calling its handler.
    DBE_CodigoExit(sender);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_GravaClick(forms::Component* sender) {
    TF_DetailGrid5::B_GravaClick(sender);
    // Only a record still in insert after the base handler takes this path; one already posted has
    // left that state and is not posted again.
    if (MainTable->state() == db::DatasetState::Insert) {
        MainTable->post();
        MainTable->applyUpdates();
        MainTable->commitUpdates();
    }
}

// Checks that the client exists before the base save runs. A record not being edited skips the
// check.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::Grava() {
    db::Query& tabela = *MainTable;
    if (tabela.editing()) {
        const db::Value codigo = tabela.fieldByName("CODIGO_CLIENTE").value();
        const bool cadastrado = !db::isNull(codigo) && !db::isNull(RetornaCampo("ORVEX_FIN.CLIENTE", "CODIGO_CLIENTE",
                                                                                "CODIGO_CLIENTE", "", codigo));
        if (!cadastrado) {
            forms::messageDlg(kClienteNaoCadastrado, forms::MsgKind::warning, {forms::MsgButton::ok});
            if (DBE_Codigo->enabled() && DBE_Codigo->canFocus()) DBE_Codigo->setFocus();
            // Leaves before the base save, with the record still in edit and the focus back on the
            // code when that edit can take it. The user has already seen the message.
            throw db::Abort();
        }
    }
    TF_DetailGrid5::Grava();
    AtualizaTextos();
}

// Writes the figures into plain labels each time the query opens. Without a row each amount is
// shown as zero and the situation is blank, so nothing of the previous client remains. The network
// labels are filled even while hidden.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::Q_Situacao_ClienteAfterOpen() {
    db::Query& q = *Q_Situacao_Cliente;
    const bool linha = !q.isEmpty();
    auto mostra = [&](forms::Label* l, const char* campo) {
        const double v = linha ? q.fieldByName(campo).asFloat() : 0.0;
        l->setCaption(grid::formatNumber(v, kFormatoSituacao));
    };
    for (int i = 0; i < 6; ++i) {
        mostra(DBT_Cliente[i], kCamposCliente[i]);
        mostra(DBT_Rede[i], kCamposRede[i]);
    }
    DBT_Dias->setCaption(linha ? q.fieldByName("DESCRICAO_SITUACAO").asString() : std::string());
}

// "F" is a person with an eleven-digit CPF, "J" a company with a fourteen-digit CNPJ. With an
// empty or other type the labels and mask stay as last set.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraTipoPessoa(const std::string& TipoPessoa) {
    if (TipoPessoa == "F") AplicaRotulosDocumento("CPF ", "Nome ", "999.999.999-99;0;_");
    else if (TipoPessoa == "J") AplicaRotulosDocumento("CNPJ ", "Razão Social ", "99.999.999/9999-99;0;_");
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::AplicaRotulosDocumento(const std::string& Documento,
                                                                          const std::string& Nome,
                                                                          const std::string& Mascara) {
    LBL_CNPJ->setCaption(Documento);
    LBL_RazaoSocial->setCaption(Nome);
    // The captions can change without data, but the mask belongs to a field of the dataset, which
    // must be open.
    if (!MainTable || !MainTable->active()) return;
    db::Field& cgc = MainTable->fieldByName("CGC");
    cgc.setEditMask(Mascara);
    // The handler stays on the list's field, so it captures nothing of this form and reads the
    // mask from the field each time. Changing the mask later therefore needs no new handler.
    cgc.onGetText = [](const db::Field& f, std::string& text, bool) { text = aplicaMascara(text, f.editMask()); };
    AtualizaTextos();
}

// The network column is shown only for a client whose CGC_MATRIZ is filled. It must run after each
// open of the query, since the after-open handler sets captions but not visibility.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ExibeValoresRede() {
    const bool rede = Q_Situacao_Cliente->active() && !Q_Situacao_Cliente->isEmpty() &&
                      !Q_Situacao_Cliente->fieldByName("CGC_MATRIZ").isNull();
    LBL_ColunaRede->setVisible(rede);
    for (forms::Label* l : DBT_Rede) l->setVisible(rede);
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraMascaraValorSolicitado() {
    db::Field& campo = MainTable->fieldByName("VALOR_SOLICITADO");
    campo.setDisplayFormat(kFormatoValorSolicitado);
    campo.onGetText = [](const db::Field& f, std::string& text, bool) {
        // A null amount keeps the text it came with, so an empty request is not shown as zero.
        if (!f.isNull()) text = grid::formatNumber(f.asFloat(), f.displayFormat());
    };
    campo.onSetText = [](db::Field& f, const std::string& text) {
        // Blank text means no amount and is stored as null, which differs from a typed zero,
        // stored as 0.
        if (db::trimmed(text).empty()) {
            f.clear();
            return;
        }
        const std::optional<double> valor = leValor(text);
        if (!valor) {
            forms::messageDlg(kValorInvalido, forms::MsgKind::warning, {forms::MsgButton::ok});
            // Thrown before the field is assigned, so text that cannot be read leaves the former
            // amount in place.
            throw db::Abort();
        }
        f.setAsFloat(*valor);
    };
    // Setting the source again makes the edit take its text anew, now with the format attached
    // above.
    DBE_LimiteSolicitado->setDataSource(lista_.DS_MainTable.get());
}

// Copies the record into the labels, and does nothing while there is no open dataset, so it may be
// called early.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::AtualizaTextos() {
    if (!MainTable || !MainTable->active()) return;
    db::Query& t = *MainTable;
    // The display text passes through the mask handler; asString would give the number without its
    // punctuation.
    DBT_CNPJ->setCaption(t.fieldByName("CGC").displayText());
    DBT_RazaoSocial->setCaption(texto(t, "RAZAO_SOCIAL"));
    DBT_NomeFantasia->setCaption(texto(t, "NOME_FANTAZIA"));
    const std::string situacao = texto(t, "INFO_SITUACAO");
    DBT_Situacao->setCaption(situacao);
    // The colour depends on the displayed word, not on the code "P", so changing the word for a
    // pending request means changing it here too.
    DBT_Situacao->setFontColor(situacao == "Pendente" ? kVermelho : kAzulMarinho);
    DBT_User->setCaption(texto(t, "USUARIO"));
    const db::Field& data = t.fieldByName("DATA_SITUACAO");
    // A request without a situation date shows an empty label instead of a formatted null date.
    DBT_DataUser->setCaption(data.isNull() ? std::string() : grid::formatDateTime(data.asDateTime(), "dd/mm/yyyy"));
    DBT_AprovadoPor->setCaption(texto(t, "USUARIO_APROVACAO"));
    DBT_Origem->setCaption(texto(t, "ORIGEM_SOLICITACAO"));
}
