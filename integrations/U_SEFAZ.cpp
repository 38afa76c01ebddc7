/*
 * Asks an HTTP gateway for the registration of a CNPJ in one state and turns the XML reply into
 * XMLCadastro plus a small result code. ConsultaCNPJ calls ExecutaConsultaCadastro, which takes a
 * cached reply or fetches a new one, and the tag scanner then pulls out the fields. The window
 * adds a postal lookup through F_CEP and lets the user keep one of two addresses. The handlers
 * share Documento, XMLCadastro and Resultado, so ConsultaNovoCNPJ sets the inputs before showing
 * the window, and FormCreate must have made F_CEP before cxButton1Click uses it.
 */
#include "integrations/U_SEFAZ.h"

#include "dbutil/Rotinas.h"
#include "dbutil/U_Global_Library.h"
#include "host/InstallationSettings.h"
#include "integrations/U_CEP.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/RadioButton.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <QXmlStreamReader>

#include <array>

namespace {

// Feeds both the combo's items and UFValida, so a state absent from this list can neither be
// picked in the window nor reach the city query in LeEndereco.
const std::array<const char*, 27> kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                          "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                          "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

const char* const kProgressoInicial = "Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\".";

// The lines are added to whatever SQL the query already holds, so callers pass a newly made query.
void prepare(db::Query& query, std::initializer_list<std::string> lines) {
    query.setDatabaseName("Data_Base");
    for (const std::string& line : lines) query.sql().add(line);
}

// Puts the hyphen after the fifth character: "12345678" becomes "12345-678". A text shorter than
// five characters comes back unchanged.
std::string comHifen(const std::string& cep) { return cep.size() >= 5 ? cep.substr(0, 5) + "-" + cep.substr(5) : cep; }

std::string removeSemCaixa(const std::string& text, const QString& what) {
    return QString::fromStdString(text).remove(what, Qt::CaseInsensitive).toStdString();
}

// Why the text is not a well-formed XML document; empty when it is.
std::string defeitoXml(const std::string& text) {
    // The whole text is read to the end because the reader reports a cut document only when it
    // gets there: "<a><b></b>" has matching tags up to its last character and still ends in an
    // error.
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    bool elemento = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) elemento = true;
        // A document type declaration is refused outright, so a reply that declares its own
        // entities never counts as well formed here.
        if (reader.tokenType() == QXmlStreamReader::DTD) return "DTD não aceito";
    }
    if (reader.hasError()) return reader.errorString().toStdString();
    return elemento ? std::string() : "sem elementos";
}

// Keeps a value inside its own query parameter: a group "A&B" is sent as "A%26B" instead of ending
// the parameter at the ampersand.
std::string codificado(const std::string& value) {
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

}  // namespace

// Plain text search, not a parser: the opening tag must be written without attributes. In
// "<UF>SP</UF>" the opening tag is at 0 and the closing one at 6, so two characters from position
// 4 are returned. With repeated tags the first pair wins, which is why callers cut out the infCad
// block before asking for its fields.
std::string GetValueTag(const std::string& sTag, const std::string& sXML) {
    const std::string open = "<" + sTag + ">";
    const std::string close = "</" + sTag + ">";
    const auto start = sXML.find(open);
    const auto end = sXML.find(close);
    if (start == std::string::npos || end == std::string::npos || end < start + open.size()) return {};
    return sXML.substr(start + open.size(), end - start - open.size());
}

bool FindString(const std::string& sSubString, const std::string& sString) {
    return sString.find(sSubString) != std::string::npos;
}

// Works in a single pass over the source, so decoded text is not decoded again: "&amp;lt;" becomes
// "&lt;" and stays so.
std::string DecodificaHtml(const std::string& text) {
    if (text.find('&') == std::string::npos) return text;
    // The digit limits keep the later conversions within 32 bits: seven decimal digits reach at
    // most 9999999 and six hexadecimal ones 0xFFFFFF.
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);"));
    const QString source = QString::fromStdString(text);
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(source);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the plain text between the previous reference and this one. For "A&#38;B" this
        // adds "A", the reference adds "&", and the tail after the loop adds "B".
        out += source.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1);
        char32_t code = 0;
        // The hexadecimal prefix has to be tested first, because "#x41" also starts with "#" and
        // would fail to convert as a decimal number.
        if (name.startsWith(u"#x") || name.startsWith(u"#X")) code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#')) code = name.mid(1).toUInt();
        else if (name == u"amp") code = '&';
        else if (name == u"lt") code = '<';
        else if (name == u"gt") code = '>';
        else if (name == u"quot") code = '"';
        else if (name == u"apos") code = '\'';
        else if (name == u"nbsp") code = 0xA0;
        // Zero is what an unknown name leaves behind. Values above 0x10FFFF and the surrogate
        // range are not characters in Unicode, so these references are copied as written.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += m.captured(0);
            continue;
        }
        out += QString::fromUcs4(&code, 1);
    }
    out += source.mid(last);
    return out.toStdString();
}

bool UFValida(const std::string& uf) {
    for (const char* candidate : kUFs)
        if (uf == candidate) return true;
    return false;
}

// Lays out two stacked panels, 130 and 170 high, that together fill the window's 300. FormShow and
// cxButton1Click depend on this split when they hide or reveal the lower one. The controls are
// created with this form as owner and are not deleted by this class.
TF_SEFAZ::TF_SEFAZ(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Consulta Cadastro");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 520, 300);

    pnlTopo = new forms::Panel(this, this, "pnlTopo");
    pnlTopo->setBounds(0, 0, 520, 130);
    lblDocumento = new forms::Label(this, pnlTopo, "lblDocumento", "CNPJ");
    lblDocumento->setBounds(12, 14, 60, 16);
    edtDocumento = new forms::Edit(this, pnlTopo, "edtDocumento");
    edtDocumento->setBounds(80, 10, 180, 22);
    edtDocumento->setReadOnly(true);
    lblUF = new forms::Label(this, pnlTopo, "lblUF", "UF");
    lblUF->setBounds(276, 14, 24, 16);
    cmbUF = new forms::ComboBox(this, pnlTopo, "cmbUF", forms::ComboStyle::dropDownList);
    cmbUF->setBounds(304, 10, 70, 22);
    std::vector<std::string> ufs(kUFs.begin(), kUFs.end());
    cmbUF->setItems(ufs);
    cxButton1 = new forms::Button(this, pnlTopo, "cxButton1", "&Prosseguir");
    cxButton1->setBounds(390, 8, 118, 26);
    lblProgresso = new forms::Label(this, pnlTopo, "lblProgresso", kProgressoInicial);
    lblProgresso->setBounds(12, 48, 496, 70);

    pnlResultado = new forms::Panel(this, this, "pnlResultado");
    pnlResultado->setBounds(0, 130, 520, 170);
    lblNome = new forms::Label(this, pnlResultado, "lblNome", "");
    lblNome->setBounds(12, 8, 496, 18);
    lblNome->setBold(true);
    rbEnderecoSefaz = new forms::RadioButton(this, pnlResultado, "rbEnderecoSefaz", "");
    rbEnderecoSefaz->setBounds(12, 36, 496, 22);
    rbEnderecoSefaz->setChecked(true);
    rbEnderecoCEP = new forms::RadioButton(this, pnlResultado, "rbEnderecoCEP", "");
    rbEnderecoCEP->setBounds(12, 64, 496, 22);
    lblCEP = new forms::Label(this, pnlResultado, "lblCEP", "");
    lblCEP->setBounds(12, 96, 200, 18);
    b_confirmar = new forms::Button(this, pnlResultado, "b_confirmar", "C&onfirmar");
    b_confirmar->setBounds(390, 126, 118, 28);
    // Stays disabled until a consultation has produced a record to confirm; FormShow disables it
    // again at each showing.
    b_confirmar->setEnabled(false);

    onCreate = [this](forms::Component* sender) { FormCreate(sender); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    onDestroy = [this](forms::Component* sender) { FormDestroy(sender); };
    cxButton1->onClick = [this](forms::Component* sender) { cxButton1Click(sender); };
    b_confirmar->onClick = [this](forms::Component* sender) { b_confirmarClick(sender); };
    cmbUF->onKeyPress = [this](forms::Component* sender, char16_t& key) { cmbUFKeyPress(sender, key); };
}

// F_CEP is created without an owner, so this form has to delete it. FormDestroy sets the pointer
// to null after deleting, which makes this second delete do nothing when both run.
TF_SEFAZ::~TF_SEFAZ() { delete F_CEP; }

void TF_SEFAZ::FormCreate(forms::Component*) {
    // Keeps the full height before FormShow shrinks the window. Later sizes are computed from this
    // value and not from the current height, so repeated showings do not shrink it further.
    v_Height = height();
    if (!F_CEP) F_CEP = forms::Form::create<TF_CEP>(nullptr);
}

void TF_SEFAZ::FormShow(forms::Component*) {
    lblDocumento->setCaption(NomeDocumento());
    edtDocumento->setText(Documento);
    lblProgresso->setCaption(kProgressoInicial);
    pnlResultado->setVisible(false);
    // Collapses the window to its upper panel: with the constructor's sizes, 300 - 170 = 130.
    setBounds(left(), top(), width(), v_Height - pnlResultado->height());
    b_confirmar->setEnabled(false);
}

void TF_SEFAZ::FormDestroy(forms::Component*) {
    delete F_CEP;
    F_CEP = nullptr;
}

// The key arrives by reference, so whatever was typed is handed back to the caller as zero.
void TF_SEFAZ::cmbUFKeyPress(forms::Component*, char16_t& key) { key = 0; }

std::string TF_SEFAZ::NomeDocumento() const {
    switch (TipoDocumento) {
    case TTipoDocumentoConsulta::tdCNPJ: return "CNPJ";
    case TTipoDocumentoConsulta::tdIE: return "IE";
    case TTipoDocumentoConsulta::tdCPF: return "CPF";
    }
    return {};
}

// Empties the record so that fields of an earlier consultation cannot mix with the new one. It
// also puts Resultado back to -1, so a caller that wants the outcome there must assign it after
// ConsultaCNPJ returns, as cxButton1Click does.
void TF_SEFAZ::Inicializa(double) {
    XMLCadastro = TXMLCadastro{};
    Resultado = -1;
}

void TF_SEFAZ::Progresso(const std::string& texto) {
    lblProgresso->setCaption(texto);
    // Lets the new caption be painted before the next step blocks. Other pending events are
    // handled here too, in the middle of a consultation.
    forms::application().processMessages();
}

// The client is made at the first request and then kept, so the certificate file setting is read
// once per form. The calling window is worked out again on each call, since the form may be shown
// at one time and used hidden at another.
net::HttpClient& TF_SEFAZ::Http() {
    if (!http_) {
        http_ = std::make_unique<net::HttpClient>(
            net::TlsOptions{QString::fromStdString(settings::setting("nfe/ca_file"))});
    }
    // The window the user sees waits disabled: this one when shown, else its owner's.
    QWidget* caller = visible() ? widget() : nullptr;
    // Climbs the owner chain only while no window has been found, and stops at the nearest visible
    // control. If there is none, the caller is set to null.
    for (forms::Component* o = owner(); !caller && o; o = o->owner())
        if (auto* control = dynamic_cast<forms::Control*>(o); control && control->visible()) caller = control->widget();
    http_->setCaller(caller);
    return *http_;
}

// Leaves Cidade untouched when the block has no xMun, so the record passed in must be new or have
// its city cleared. A complement is joined to the street: "Rua A" with "Sala 2" gives "Rua A, Sala
// 2".
void TF_SEFAZ::LeEndereco(const std::string& bloco, TXMLCadastro& cadastro) {
    const std::string complemento = GetValueTag("xCpl", bloco);
    cadastro.Endereco = DecodificaHtml(GetValueTag("xLgr", bloco));
    if (!complemento.empty()) cadastro.Endereco += ", " + DecodificaHtml(complemento);
    cadastro.Numero = GetValueTag("nro", bloco);
    cadastro.Bairro = DecodificaHtml(GetValueTag("xBairro", bloco));
    if (FindString("<xMun>", bloco)) cadastro.Cidade = DecodificaHtml(GetValueTag("xMun", bloco));
    // A city sent as "-" counts as missing, and the municipal code is then looked up in the
    // database. The placeholder is cleared first, so a code that is not found leaves the city
    // empty instead of "-".
    if ((cadastro.Cidade.empty() || cadastro.Cidade == "-") && FindString("<cMun>", bloco)) {
        // The state comes from the reply: it is bound, and only a real state is asked.
        const std::string uf = GetValueTag("UF", bloco);
        cadastro.Cidade.clear();
        if (UFValida(uf)) {
            db::Query query;
            prepare(query,
                    {"select descricao from orvex_fin.cidade", "where codigo_municipio_ibge = :cMun", "and uf = :uf"});
            query.paramByName("cMun").setAsString(GetValueTag("cMun", bloco));
            query.paramByName("uf").setAsString(uf);
            query.open();
            if (!query.isEmpty()) cadastro.Cidade = query.fieldByName("descricao").asString();
        }
    }
}

// Reports most failures through the record, with an empty SituacaoRetorno and the reason in
// MotivoRetorno. Errors of the parameter and cache queries are raised instead, and ConsultaCNPJ
// catches them.
void TF_SEFAZ::ExecutaConsultaCadastro(const std::string& Documento, const std::string& UF, TXMLCadastro& Cadastro) {
    db::Query parametros;
    prepare(parametros,
            {"select e.cgc cnpj, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha",
             "from orvex_fis.empresa e, orvex_nfe.parametros p", "where e.codigo_empresa = p.codigo_empresa",
             "and e.codigo_empresa = orvex.pkg_orvex.get_empresa"});
    parametros.open();
    if (parametros.isEmpty()) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = "Parametros NFE não configurado para a empresa";
        return;
    }
    // This is the CNPJ of the session's company, which identifies who is asking; the one being
    // asked about is Documento. Both go into the request address under different names.
    const std::string cnpjEmpresa = parametros.fieldByName("cnpj").asString();
    const std::string host = db::trimmed(parametros.fieldByName("edoc_host").asString());
    const std::string porta = parametros.fieldByName("edoc_porta").asString();
    const std::string grupo = parametros.fieldByName("edoc_grupo").asString();
    const std::string base = host.rfind("http", 0) == 0 ? host + ":" + porta : "http://" + host + ":" + porta;

    std::string cache;
    {
        db::Query consulta;
        prepare(consulta, {"select xml from ORVEX.CACHE_CADASTRO where cnpj = :pCNPJ and uf = :pUF and data >= "
                           "(sysdate - 1)"});
        consulta.paramByName("pCNPJ").setAsString(Documento);
        consulta.paramByName("pUF").setAsString(UF);
        consulta.open();
        // Rows from the last 24 hours are tried in turn, and the first one that carries a cStat is
        // used. A stored text without it is passed over, and if no row qualifies the gateway is
        // asked.
        for (; !consulta.eof(); consulta.next()) {
            const std::string xml = consulta.fieldByName("xml").asString();
            if (!GetValueTag("cStat", xml).empty()) {
                cache = xml;
                break;
            }
        }
    }

    net::Request request;
    request.headers = {{"encode", "true"},
                       {"cnpj", QByteArray::fromStdString(cnpjEmpresa)},
                       {"grupo", QByteArray::fromStdString(grupo)},
                       {"Accept", net::HttpClient::browserAccept()}};
    request.basic = std::make_unique<net::BasicCredentials>(
        net::BasicCredentials{QString::fromStdString(parametros.fieldByName("edoc_usuario").asString()),
                              QString::fromStdString(parametros.fieldByName("edoc_senha").asString())});
    request.readTimeoutMs = kReadTimeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;

    try {
        // A cached reply skips the network but goes through the same checks and field reading
        // below as a new one.
        if (!cache.empty()) {
            Cadastro.XML = cache;
        } else {
            request.url = QUrl(QString::fromStdString(
                base + "/ManagerAPIWeb/nfe/conscad?grupo=" + codificado(grupo) + "&cnpj=" + codificado(cnpjEmpresa) +
                "&CNPJConsCad=" + codificado(Documento) + "&UF=" + codificado(UF)));
            Cadastro.XML = Http().get(request).body.toStdString();
            // Only a well-formed reply with a cStat and at most 4000 UTF-16 units is stored. The
            // length is taken from the QString, so an accented letter such as "ç" counts once
            // although it has two bytes in UTF-8. A reply that is not stored is still used for
            // this consultation.
            if (QString::fromStdString(Cadastro.XML).size() <= 4000 && !GetValueTag("cStat", Cadastro.XML).empty() &&
                defeitoXml(Cadastro.XML).empty()) {
                // A store that fails keeps the answer received: it is only not cached.
                try {
                    db::Query grava;
                    // One block removes old rows, replaces the row of this document and state, and
                    // inserts the reply. On the 10th at 15:00 it deletes rows dated up to the 8th
                    // at 00:00, while the lookup accepts those from the 9th at 15:00. The insert
                    // gives no value for data, so the database has to fill the date that the
                    // lookup filters on.
                    prepare(grava,
                            {"begin", "delete ORVEX.CACHE_CADASTRO where data <= trunc(sysdate-2);",
                             "delete ORVEX.CACHE_CADASTRO where cnpj = :pCNPJ and uf= :pUF;",
                             "insert into ORVEX.CACHE_CADASTRO(cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML);", "end;"});
                    grava.paramByName("pCNPJ").setAsString(Documento);
                    grava.paramByName("pUF").setAsString(UF);
                    grava.paramByName("pXML").setAsString(Cadastro.XML);
                    grava.execSQL();
                } catch (const std::exception&) {}
            }
        }
    } catch (const std::exception& e) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = e.what();
        return;
    }

    const std::string& xml = Cadastro.XML;
    // Error texts are looked for before the XML check, because a plain-text error would otherwise
    // be reported as an invalid reply and its own message lost.
    if (FindString("EXCEPTION", xml) || FindString("EspdManNFeException", xml)) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        std::string motivo = xml;
        // The order matters: removal ignores case, so taking out "EXCEPTION" first would leave
        // "EspdManNFe" behind from the longer marker. "EXCEPTION|Timeout;" ends up as "Timeout".
        for (const char* parte : {"EspdManNFeException", "EXCEPTION", "|", ";"})
            motivo = removeSemCaixa(motivo, QString::fromUtf8(parte));
        Cadastro.MotivoRetorno = motivo;
        return;
    }
    // A reply cut short or not XML at all is no answer, whatever its tags say.
    if (const std::string defeito = defeitoXml(xml); !defeito.empty()) {
        Cadastro.SituacaoCadastro.clear();
        Cadastro.SituacaoRetorno.clear();
        Cadastro.MotivoRetorno = "Resposta inválida do eDoc: " + defeito;
        return;
    }
    // Registration fields are read inside the first infCad block, so tags of the same name
    // elsewhere in the reply are not picked up. The status and its reason are read from the whole
    // reply. Without the block, the registration fields come out empty.
    const std::string infCad = GetValueTag("infCad", xml);
    Cadastro.SituacaoCadastro = GetValueTag("cSit", infCad);
    Cadastro.SituacaoRetorno = GetValueTag("cStat", xml);
    Cadastro.MotivoRetorno = GetValueTag("xMotivo", xml);
    Cadastro.Nome = DecodificaHtml(GetValueTag("xNome", infCad));
    Cadastro.Fantasia = DecodificaHtml(GetValueTag("xFant", infCad));
    Cadastro.CNPJ = GetValueTag("CNPJ", infCad);
    Cadastro.IE = GetValueTag("IE", infCad);
    Cadastro.UF = GetValueTag("UF", infCad);
    try {
        LeEndereco(infCad, Cadastro);
    } catch (const std::exception&) {
        // A failed city lookup costs only the city; the street, number and district were already
        // read and are kept.
        Cadastro.Cidade.clear();
    }
    Cadastro.CEP = SomenteNumeros(GetValueTag("CEP", infCad));
    Cadastro.RegimeApuracao = GetValueTag("xRegApur", infCad);
    Cadastro.CNAE = GetValueTag("CNAE", infCad);
}

// Decides by the status text left in XMLCadastro. "111" takes the single record already read,
// "112" goes through the infCad blocks one by one, and anything else, including the empty status
// of a failure, gives -1. The captions of the result panel are filled along the way even when the
// window is hidden.
int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF) {
    Progresso("Incializando variáveis de ambiente");
    Inicializa(CodigoEmpresa);
    TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    Documento = CNPJ;

    TXMLCadastro local;
    try {
        Progresso("Manager eDoc Consultando Sefaz");
        ExecutaConsultaCadastro(CNPJ, UF, local);
        // Only the reply, status and reason are copied at this point, so for other statuses the
        // name and address fields stay empty.
        XMLCadastro.XML = local.XML;
        XMLCadastro.SituacaoRetorno = local.SituacaoRetorno;
        XMLCadastro.MotivoRetorno = local.MotivoRetorno;
        Progresso("Analisando retorno");
        Progresso("Retorno: " + XMLCadastro.SituacaoRetorno + " - " + XMLCadastro.MotivoRetorno);
    } catch (const std::exception& e) {
        // An empty status matches neither branch below, so the method returns -1. A reason already
        // copied is kept in preference to the exception's text.
        XMLCadastro.SituacaoRetorno.clear();
        if (XMLCadastro.MotivoRetorno.empty()) XMLCadastro.MotivoRetorno = e.what();
        Progresso("Conexão com eDoc falhou");
    }

    if (XMLCadastro.SituacaoRetorno == "111") {
        const std::string xml = XMLCadastro.XML, situacao = XMLCadastro.SituacaoRetorno,
                          motivo = XMLCadastro.MotivoRetorno;
        XMLCadastro = local;
        XMLCadastro.XML = xml;
        XMLCadastro.SituacaoRetorno = situacao;
        XMLCadastro.MotivoRetorno = motivo;
        if (!XMLCadastro.CEP.empty()) XMLCadastro.CEP = comHifen(XMLCadastro.CEP);
        lblNome->setCaption(XMLCadastro.Nome);
        rbEnderecoSefaz->setCaption(XMLCadastro.Endereco + " " + XMLCadastro.Numero + " " + XMLCadastro.Bairro + " " +
                                    XMLCadastro.Cidade + "-" + XMLCadastro.UF);
        lblCEP->setCaption(XMLCadastro.CEP);
        // Only a cSit of "1" gives 0; any other value, an empty one included, gives 1.
        return XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
    }

    if (XMLCadastro.SituacaoRetorno == "112") {
        db::Query cliente;
        // Fetches the state registration held for this client, which the loop uses to choose among
        // several blocks. Without a client row it is empty and matches only a block that has no
        // IE.
        prepare(cliente, {"select orvex.so_numero(c.inscricao_estadual) inscricao_estadual", "from orvex_fin.cliente c",
                          "where orvex.so_numero(c.cgc) = orvex.so_numero(:CNPJ)"});
        cliente.paramByName("CNPJ").setAsString(CNPJ);
        cliente.open();
        const std::string ieCliente =
            cliente.isEmpty() ? std::string() : cliente.fieldByName("inscricao_estadual").asString();

        // No block read is no answer: -1 until a block is examined.
        int resultado = -1;
        std::string resto = XMLCadastro.XML;
        const std::string abre = "<infCad>", fecha = "</infCad>";
        // Each turn removes the text up to the end of the first closing tag, so the loop always
        // moves forward. With "<infCad>A</infCad><infCad>B</infCad>" the tags are found at 0 and
        // 9, the block is 18 characters long, and the second block is left for the next turn.
        for (;;) {
            const auto inicio = resto.find(abre);
            const auto fim = resto.find(fecha);
            if (fim == std::string::npos) break;
            // A closing tag with no opening one before it yields an empty block, which is skipped
            // but still removed from the text.
            const std::string bloco =
                inicio != std::string::npos && inicio < fim ? resto.substr(inicio, fim + fecha.size() - inicio) : "";
            if (FindString(abre, bloco)) {
                XMLCadastro.SituacaoCadastro = GetValueTag("cSit", bloco);
                XMLCadastro.Nome = DecodificaHtml(GetValueTag("xNome", bloco));
                XMLCadastro.Fantasia = DecodificaHtml(GetValueTag("xFant", bloco));
                XMLCadastro.CNPJ = GetValueTag("CNPJ", bloco);
                XMLCadastro.IE = GetValueTag("IE", bloco);
                XMLCadastro.RegimeApuracao = GetValueTag("xRegApur", bloco);
                XMLCadastro.CNAE = GetValueTag("CNAE", bloco);
                XMLCadastro.UF = GetValueTag("UF", bloco);
                if (FindString("<ender>", bloco)) {
                    // LeEndereco keeps an existing city when the block names none, so the previous
                    // block's city has to be cleared first; the lookup by municipal code also runs
                    // only when the city is empty or "-".
                    XMLCadastro.Cidade.clear();
                    LeEndereco(bloco, XMLCadastro);
                    const std::string cep = SomenteNumeros(GetValueTag("CEP", bloco));
                    XMLCadastro.CEP = cep.empty() ? cep : comHifen(cep);
                    lblNome->setCaption(XMLCadastro.Nome);
                    rbEnderecoSefaz->setCaption(XMLCadastro.Endereco + " " + XMLCadastro.Numero + " " +
                                                XMLCadastro.Bairro + " " + XMLCadastro.Cidade + "-" + XMLCadastro.UF);
                    lblCEP->setCaption(XMLCadastro.CEP);
                }
                resultado = XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
                // Stops at the client's own registration even if it is not active, or at the first
                // active one. With client IE "20" and blocks "10" (cSit 0), "20" (cSit 0) and "30"
                // (cSit 1), it stops at "20" and returns 1. If neither condition is met, the last
                // block examined stays in the record.
                if (XMLCadastro.IE == ieCliente || resultado == 0) break;
            }
            resto.erase(0, fim + fecha.size());
            if (resto.empty()) break;
        }
        return resultado;
    }
    return -1;
}

// The document and its type are set before showModal because FormShow displays them and
// cxButton1Click sends the document. The returned code is that of the last consultation, and stays
// -1 if the window is closed without one.
int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa_, const std::string& CNPJ) {
    CodigoEmpresa = CodigoEmpresa_;
    TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    Documento = CNPJ;
    Resultado = -1;
    showModal();
    return Resultado;
}

void TF_SEFAZ::cxButton1Click(forms::Component*) {
    Resultado = ConsultaCNPJ(CodigoEmpresa, Documento, cmbUF->text());
    // As unsigned, -1 becomes the largest value, so this one comparison lets through only 0 and 1.
    // The postal lookup is pointless without a record.
    if (static_cast<unsigned>(Resultado) <= 1) {
        Progresso("Validando CEP...");
        if (!XMLCadastro.CEP.empty()) {
            // Turns the lookup's own codes into those of this window: -1 becomes 3, which still
            // allows confirming with the registry's address, and 9 stays 9 and leads to the retry
            // question. Codes not listed leave Resultado as it was.
            switch (F_CEP->Consulta(XMLCadastro.CEP)) {
            case -1:
                Progresso("CEP não encontrado!");
                rbEnderecoCEP->setEnabled(false);
                rbEnderecoCEP->setCaption("CEP não encontrado!");
                Resultado = 3;
                break;
            case 0: {
                Progresso("Escolha o endereço e clique em \"Confirmar\".");
                // Refers to the data held inside F_CEP, not to a copy; b_confirmarClick reads the
                // same data later, so it must still belong to this lookup when the user confirms.
                const TDadosCEP& d = F_CEP->Dados;
                rbEnderecoCEP->setEnabled(true);
                rbEnderecoCEP->setCaption(d.Endereco + " " + d.Bairro + " " + d.Municipio + "-" + d.UF);
                Resultado = 0;
                break;
            }
            case 9:
                Progresso(
                    "Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e tente "
                    "consultar novamente.");
                Resultado = 9;
                break;
            default: break;
            }
        }
    }
    switch (Resultado) {
    case 0:
    case 1:
    case 3:
        pnlResultado->setVisible(true);
        // Undoes the reduction made by FormShow, from 130 back to 300 with the constructor's
        // sizes, so that the result panel fits.
        setBounds(left(), top(), width(), v_Height);
        b_confirmar->setEnabled(true);
        break;
    case -1:
    case 2:
    case 9:
        if (forms::messageDlg("Deseja efetuar nova consulta?", forms::MsgKind::confirmation,
                              {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrYes) {
            // Answering yes leaves the window open with no modal result, so another state can be
            // chosen and asked. Answering no closes it as cancelled.
            if (cmbUF->canFocus()) cmbUF->setFocus();
            return;
        }
        setModalResult(forms::mrCancel);
        break;
    default: break;
    }
}

void TF_SEFAZ::b_confirmarClick(forms::Component*) {
    // The postal address replaces the registry's only if its option is checked; otherwise
    // XMLCadastro stays as the consultation filled it.
    if (rbEnderecoCEP->checked()) {
        const TDadosCEP& d = F_CEP->Dados;
        XMLCadastro.Endereco = d.Endereco;
        // The number is emptied because it belonged to the registry's address and no number is
        // taken from the postal data. The CEP needs no change, being the one that was looked up.
        XMLCadastro.Numero.clear();
        XMLCadastro.Bairro = d.Bairro;
        XMLCadastro.Cidade = d.Municipio;
        XMLCadastro.UF = d.UF;
    }
    setModalResult(forms::mrOk);
}
