/*
 * Looks postal codes up at a SOAP service and keeps the local city and postal-code tables supplied
 * with the answers. RetornaPortaCep builds the port, over HTTP or over a transport given by the
 * caller, and both lookups go through it. B_LocalizaClick searches by address and fills the
 * in-memory table CDS behind the grid; Pesquisa then passes the chosen code to Consulta, which
 * asks the service again, fills Dados and calls SincronizaTabelas. Consulta reports failures as
 * return codes, while the search button lets its exceptions out.
 */
#include "integrations/U_CEP.h"

#include "dbutil/Rotinas.h"
#include "dbutil/U_Global_Library.h"
#include "host/InstallationSettings.h"
#include "integrations/U_KQN.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/grid/DataGrid.h"
#include "platform/net/HttpClient.h"
#include "platform/soap/HttpTransport.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Sets the database and the SQL text only; the caller binds the parameters and then opens or
// executes the query.
void prepare(db::Query& query, std::initializer_list<std::string> lines) {
    query.setDatabaseName("Data_Base");
    for (const std::string& line : lines) query.sql().add(line);
}

QString q(const std::string& text) { return QString::fromStdString(text); }

// Expects a code without a hyphen: "01310100" becomes "01310-100". Text shorter than five
// characters comes back unchanged.
std::string comHifen(const std::string& cep) { return cep.size() >= 5 ? cep.substr(0, 5) + "-" + cep.substr(5) : cep; }

// The installation's access key, checked before anything is sent.
std::string chaveAcesso() {
    // A missing or misshapen key throws here, so callers fetch the key before the request goes
    // out.
    const std::string chave = db::trimmed(settings::setting("cep/access_key"));
    if (chave.empty())
        throw std::runtime_error("A chave de acesso do serviço de CEP não está configurada (cep/access_key).");
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    if (!hex.match(q(chave)).hasMatch())
        throw std::runtime_error(
            "A chave de acesso do serviço de CEP (cep/access_key) deve ter 32 caracteres hexadecimais.");
    return chave;
}

// Runs at the start of every RetornaPortaCep call, before a client is built from the contract.
void registraContrato() { kqn::RegisterU_KQN(soap::NamespaceRoots{}); }

// The transport is built on the client, so it is declared second and therefore destroyed first.
struct RecursosPorta {
    std::unique_ptr<net::HttpClient> http;
    std::unique_ptr<soap::HttpTransport> transporte;
};

// The port over HTTP, owning its client and transport.
class PortaCep : private RecursosPorta, public kqn::IKQNCepClient {
public:
    // The resources are a base class rather than a member so that they are built before the SOAP
    // client base and destroyed after it. The transport is passed separately because it may belong
    // to the caller, in which case recursos is empty.
    PortaCep(RecursosPorta recursos, soap::Transport& transporte)
        : RecursosPorta(std::move(recursos)),
          kqn::IKQNCepClient(kqn::U_KQNScope(), transporte) {}
};

}  // namespace

// With an empty Addr the host setting is required even when a transport is given, because the
// address is worked out before the transport is looked at.
std::unique_ptr<kqn::IKQNCep> RetornaPortaCep(bool UseWSDL, const std::string& Addr, soap::Transport* transport) {
    registraContrato();
    std::string endereco = Addr;
    if (endereco.empty()) {
        std::string host = db::trimmed(settings::setting("cep/host"));
        if (host.empty()) throw std::runtime_error("O endereço do serviço de CEP não está configurado (cep/host).");
        if (host.find("://") == std::string::npos) host = "https://" + host;
        while (!host.empty() && host.back() == '/') host.pop_back();
        endereco = host + (UseWSDL ? "/WS/ConsultaCepWS.dll/wsdl/IKQNCep" : "/WS/ConsultaCepWS.dll/soap/IKQNCep");
    }
    // The port does not own a transport given by the caller, which must outlive it.
    if (transport) return std::make_unique<PortaCep>(RecursosPorta{}, *transport);
    RecursosPorta recursos;
    recursos.http = std::make_unique<net::HttpClient>();
    recursos.transporte = std::make_unique<soap::HttpTransport>(*recursos.http, QUrl(q(endereco)));
    // Moving recursos transfers the pointers, not the objects, so this reference stays valid
    // inside the new port.
    soap::Transport& transporte = *recursos.transporte;
    return std::make_unique<PortaCep>(std::move(recursos), transporte);
}

std::string RetornaInfoSessao() {
    db::Query query;
    // The adjacent literals join inside SQL quotes: "||' " followed by "DB:'" makes "||' DB:'".
    // The blank before each break is thus part of the resulting text and separates its fields.
    prepare(query, {"SELECT 'SR:'||SYS_CONTEXT('USERENV', 'SERVER_HOST')||' CL:'||SYS_CONTEXT('USERENV', 'HOST')||' "
                    "DB:'||SYS_CONTEXT('USERENV', 'DB_NAME')||' U:'||SYS_CONTEXT('USERENV', 'OS_USER')||' "
                    "UC:'||SYS_CONTEXT('USERENV', 'SESSION_USER') INFO FROM DUAL"});
    query.open();
    return query.isEmpty() ? std::string() : query.fieldByName("INFO").asString();
}

// Closes the dataset before its layout changes and leaves it closed; the caller adds rows and then
// opens it.
void TabelaMemoria::recria(const std::vector<std::string>& colunas) {
    close();
    rows_ = {};
    for (const std::string& nome : colunas) rows_.columns.push_back(db::Column{nome, db::DataType::String, 200});
}

// The values must follow the column order given to recria. fetchRows returns a copy of the rows,
// so a row added later is not in a result already handed out.
void TabelaMemoria::adiciona(std::vector<db::Value> linha) { rows_.rows.push_back(std::move(linha)); }

// Builds the window in code: buttons and filter fields in two top panels, the result grid below,
// then the popup menu and the event handlers.
TF_CEP::TF_CEP(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Pesquisa CEP");
    setBounds(0, 0, 640, 420);

    pnlBotoes = new forms::Panel(this, this, "pnlBotoes");
    pnlBotoes->setAlign(forms::Align::top);
    pnlBotoes->setBounds(0, 0, 640, 34);
    B_OK = new forms::SpeedButton(this, pnlBotoes, "B_OK", "&OK");
    B_OK->setBounds(4, 4, 80, 26);
    B_Cancela = new forms::SpeedButton(this, pnlBotoes, "B_Cancela", "&Cancela");
    B_Cancela->setBounds(88, 4, 80, 26);
    B_Localiza = new forms::SpeedButton(this, pnlBotoes, "B_Localiza", "&Localizar");
    B_Localiza->setBounds(172, 4, 80, 26);

    pnlFiltro = new forms::Panel(this, this, "pnlFiltro");
    pnlFiltro->setAlign(forms::Align::top);
    pnlFiltro->setBounds(0, 34, 640, 92);
    const auto rotulo = [&](const char* nome, const char* texto, int x, int y) {
        (new forms::Label(this, pnlFiltro, nome, texto))->setBounds(x, y, 120, 16);
    };
    rotulo("lblMunic", "Município", 8, 6);
    edtMunic = new forms::Edit(this, pnlFiltro, "edtMunic");
    edtMunic->setBounds(8, 22, 250, 22);
    rotulo("lblUf", "UF", 266, 6);
    edtUf = new forms::Edit(this, pnlFiltro, "edtUf");
    edtUf->setBounds(266, 22, 40, 22);
    edtUf->setCharCase(forms::CharCase::upper);
    edtUf->setMaxLength(2);
    rotulo("lblLimite", "Limitar ao máximo", 316, 6);
    spnLimite = new forms::Edit(this, pnlFiltro, "spnLimite");
    spnLimite->setBounds(316, 22, 70, 22);
    spnLimite->setText("30");
    rotulo("lblEnd", "Endereço", 8, 48);
    edtEnd = new forms::Edit(this, pnlFiltro, "edtEnd");
    edtEnd->setBounds(8, 64, 378, 22);
    rotulo("lblBairro", "Bairro", 394, 48);
    edtBairro = new forms::Edit(this, pnlFiltro, "edtBairro");
    edtBairro->setBounds(394, 64, 236, 22);

    lblResultados = new forms::Label(this, this, "lblResultados", "Resultados");
    lblResultados->setAlign(forms::Align::top);
    lblResultados->setBounds(0, 126, 640, 18);
    grdResultados = new grid::DataGrid(this, this, "grdResultados");
    grdResultados->setAlign(forms::Align::client);
    // The columns exist from the start but CDS stays closed until the first search, which is how
    // Pesquisa can tell that nothing was looked up.
    CDS.recria({"Cep", "Endereco", "Bairro", "Municipio", "Uf"});
    DS.setDataset(&CDS);
    grdResultados->setDataSource(&DS);
    grdResultados->setReadOnly(true);
    const char* captions[] = {"CEP", "Endereco", "Bairro", "Municipio", "UF"};
    // The three arrays run in parallel, one entry per grid column, and these field names must
    // match the columns passed to CDS.recria here and in B_LocalizaClick.
    const char* campos[] = {"Cep", "Endereco", "Bairro", "Municipio", "Uf"};
    const int larguras[] = {80, 220, 130, 130, 40};
    for (int i = 0; i < 5; ++i) {
        grid::GridColumn& coluna = grdResultados->createColumn(std::string("col") + campos[i], campos[i]);
        coluna.setCaption(captions[i]);
        coluna.setWidth(larguras[i]);
    }

    PopupMenu1 = new forms::PopupMenu(this, "PopupMenu1");
    Localizar1 = new forms::MenuItem(this, PopupMenu1, "Localizar1", "&Localizar");
    OK1 = new forms::MenuItem(this, PopupMenu1, "OK1", "OK");
    Cancela1 = new forms::MenuItem(this, PopupMenu1, "Cancela1", "Cancela");
    grdResultados->setPopupMenu(PopupMenu1);

    B_Localiza->onClick = [this](forms::Component* sender) { B_LocalizaClick(sender); };
    B_OK->onClick = [this](forms::Component* sender) { B_OKClick(sender); };
    B_Cancela->onClick = [this](forms::Component* sender) { B_CancelaClick(sender); };
    // The menu items and the double click press the buttons instead of calling the handlers, so
    // each action has a single path.
    Localizar1->onClick = [this](forms::Component*) { B_Localiza->click(); };
    OK1->onClick = [this](forms::Component*) { B_OK->click(); };
    Cancela1->onClick = [this](forms::Component*) { B_Cancela->click(); };
    grdResultados->onDblClick = [this](forms::Component*) { B_OK->click(); };
}

// Detaches DS from CDS while both still exist; the members are destroyed only after this body has
// run.
TF_CEP::~TF_CEP() { DS.setDataset(nullptr); }

// Clears the previous address so that a lookup without a result does not leave old data behind.
void TF_CEP::Inicializa() { Dados = TDadosCEP{}; }

// Callers should read Dados only after a 0. With -1 or 9 it may be blank, partly filled or, when
// the lookup stops before Inicializa, still hold the previous address.
int TF_CEP::Consulta(const std::string& pCEP) {
    // Tests the length and that the first hyphen is at index 5; the other characters are not
    // examined.
    if (pCEP.size() != 9 || pCEP.find('-') != 5) return -1;
    std::unique_ptr<kqn::IKQNCep> porta;
    std::string chave;
    try {
        porta = RetornaPortaCep(false, "", transport_);
        chave = chaveAcesso();
    } catch (const std::runtime_error& e) {
        // Settings missing: the user is told which one, nothing is sent.
        forms::messageDlg(e.what(), forms::MsgKind::warning, {forms::MsgButton::ok});
        return 9;
    }
    // This block also covers the session query in RetornaInfoSessao, so a database error there
    // gives 9 just like a failed request.
    try {
        Inicializa();
        // The service gets the code without its hyphen: "01310-100" is sent as "01310100".
        const std::string digitos = pCEP.substr(0, 5) + pCEP.substr(6);
        const kqn::CepStructArray resposta = porta->ConsultaCep(q(chave), q(digitos), q(RetornaInfoSessao()));
        // Only the first entry is used; an empty list or a null first entry counts as not found.
        if (resposta.empty() || !resposta.front()) return -1;
        const kqn::CepStruct& primeiro = *resposta.front();
        Dados.CodigoMunicipio = primeiro.cod_munic().toStdString();
        Dados.CEP = comHifen(primeiro.cep().toStdString());
        Dados.Endereco = primeiro.endereco().toStdString();
        Dados.UF = primeiro.uf().toStdString();
        Dados.Municipio = primeiro.nome_munic().toStdString();
        Dados.Bairro = primeiro.bairro().toStdString();
    } catch (const std::exception&) {
        return 9;
    }
    // A failure here does not change the result 0, but IDCidade may then still be 0 if the city
    // was not reached.
    try {
        SincronizaTabelas();
    } catch (const std::exception&) {
        // The service answered: the answer stands; the local tables catch up on a later lookup.
    }
    return 0;
}

// The city comes first because the postal-code row stores its id. Both parts insert only what is
// absent, so existing rows are not updated with the service's answer. Exceptions go to Consulta,
// which ignores them.
void TF_CEP::SincronizaTabelas() {
    db::Query cidade;
    // The match is on state and name together, since different states can have cities of the same
    // name.
    prepare(cidade, {"select id_cidade from orvex_fin.cidade", "where uf = :uf", "and descricao = :descricao"});
    cidade.paramByName("uf").setAsString(Dados.UF);
    cidade.paramByName("descricao").setAsString(Dados.Municipio);
    cidade.open();
    if (!cidade.isEmpty()) {
        Dados.IDCidade = cidade.fieldByName("id_cidade").asFloat();
    } else {
        // A new city takes the next sequence value, used for both id_cidade and codigo.
        Dados.IDCidade = RetornaProximoValorSequencia("ORVEX_FIN.SQ_CIDADE");
        db::Query insere;
        prepare(insere, {"insert into orvex_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge)",
                         "values (:id_cidade, :codigo, :descricao, :uf, :codigo_municipio_ibge)"});
        insere.paramByName("id_cidade").setAsFloat(Dados.IDCidade);
        insere.paramByName("codigo").setAsFloat(Dados.IDCidade);
        insere.paramByName("descricao").setAsString(Dados.Municipio);
        insere.paramByName("uf").setAsString(Dados.UF);
        // The code counts as numeric only if SomenteNumeros leaves the trimmed text unchanged. The
        // limit of 15 digits keeps it within what a double holds exactly.
        const std::string codigo = SomenteNumeros(Dados.CodigoMunicipio);
        // A code that is not a plain number is left out rather than misread.
        const bool numerico = !codigo.empty() && codigo.size() <= 15 && codigo == db::trimmed(Dados.CodigoMunicipio);
        // std::stod would throw on empty text, so a code that is not numeric passes 0 for the
        // moment.
        insere.paramByName("codigo_municipio_ibge").setAsFloat(numerico ? std::stod(codigo) : 0);
        // Takes that 0 back, so it is not stored as if it were a real code.
        if (!numerico) insere.paramByName("codigo_municipio_ibge").clear();
        insere.execSQL();
    }
    db::Query cep;
    prepare(cep, {"select cep from orvex_fin.cep", "where cep = :cep"});
    // Codes are compared and stored with the hyphen, as comHifen wrote them into Dados.
    cep.paramByName("cep").setAsString(Dados.CEP);
    cep.open();
    if (cep.isEmpty()) {
        db::Query insere;
        prepare(insere, {"insert into orvex_fin.cep (cep, logradouro, codigo_cidade, bairro)",
                         "values (:cep, :logradouro, :codigo_cidade, :bairro)"});
        insere.paramByName("cep").setAsString(Dados.CEP);
        insere.paramByName("logradouro").setAsString(Dados.Endereco);
        insere.paramByName("codigo_cidade").setAsFloat(Dados.IDCidade);
        insere.paramByName("bairro").setAsString(Dados.Bairro);
        insere.execSQL();
    }
}

// Everything that can fail on the way to the answer comes before CDS.recria, so a refused limit or
// a failed request leaves the earlier results on screen.
void TF_CEP::B_LocalizaClick(forms::Component*) {
    bool numero = false;
    const int limite = q(db::trimmed(spnLimite->text())).toInt(&numero);
    // Text such as "abc" and negative numbers are refused; 0 is accepted and sent to the service
    // as it stands.
    if (!numero || limite < 0) throw std::runtime_error("Informe um número inteiro em \"Limitar ao máximo\".");
    std::unique_ptr<kqn::IKQNCep> porta = RetornaPortaCep(false, "", transport_);
    const kqn::CepStructArray resposta =
        porta->ConsultaEndereco(q(chaveAcesso()), q(edtEnd->text()), q(edtBairro->text()), q(edtMunic->text()),
                                q(edtUf->text()), limite, q(RetornaInfoSessao()));
    CDS.recria({"Cep", "Endereco", "Bairro", "Municipio", "Uf"});
    for (const auto& item : resposta) {
        if (!item) continue;
        // The values follow the column order of recria. The hyphen is added here because Consulta
        // accepts only the nine-character form.
        CDS.adiciona({db::Value(comHifen(item->cep().toStdString())), db::Value(item->endereco().toStdString()),
                      db::Value(item->bairro().toStdString()), db::Value(item->nome_munic().toStdString()),
                      db::Value(item->uf().toStdString())});
    }
    // Opened even without rows, so an empty answer shows an empty grid.
    CDS.open();
    if (grdResultados->canFocus()) grdResultados->setFocus();
}

// Only ends the modal window; reading the chosen row is left to Pesquisa.
void TF_CEP::B_OKClick(forms::Component*) { setModalResult(forms::mrOk); }

void TF_CEP::B_CancelaClick(forms::Component*) { setModalResult(forms::mrCancel); }

// OK without a search or with an empty result also gives -2. Otherwise the code of the current row
// is looked up again, because the grid does not carry the municipality code and the local tables
// are written only by Consulta.
int TF_CEP::Pesquisa() {
    if (showModal() != forms::mrOk) return -2;
    if (!CDS.active() || CDS.isEmpty()) return -2;
    return Consulta(CDS.fieldByName("Cep").asString());
}
