// The taxpayer-registry consultation against a loopback gateway: the request,
// the cache, the one- and several-registration replies, error replies and
// failures, and the window at its two heights.
#include "integrations/U_SEFAZ.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Label.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "tests/integrations/RegistryFixture.h"

#include "platform/db/Convert.h"

#include <QUrl>

#include <memory>

namespace integrations::test {
namespace {

// Drives the registry window's calls against local HTTP servers and reads the outcome in three
// places: the returned number, the fields of XMLCadastro, and the requests and cache rows left
// behind. The fixture supplies the session, the gateway with its current reply, and the postal
// service; a test changes the reply or handler first, then consults. A reply that is stored
// answers later calls with the same document text and state, so a test that needs a fresh request
// varies one of them. The last two tests run the modal window through a scripted user whose
// actions are registered before the window opens.
class Sefaz : public RegistryFixture {
protected:
    void SetUp() override {
        RegistryFixture::SetUp();
        // The form is created after the base set-up, so the session and servers already exist. The
        // null owner leaves the test as the one that destroys it.
        sefaz.reset(forms::Form::create<TF_SEFAZ>(nullptr));
    }
    void TearDown() override {
        // The form goes first, while the fixture's session and servers are still there for its
        // destructor.
        sefaz.reset();
        RegistryFixture::TearDown();
    }
    std::int64_t cached() { return std::get<std::int64_t>(value("SELECT COUNT(1) FROM ORVEX.CACHE_CADASTRO")); }
    std::unique_ptr<TF_SEFAZ> sefaz;
};

TEST_F(Sefaz, AsksTheSessionCompanysGatewayOnceAndCachesTheReply) {
    // 0 means an active registration was found; further down, 1 means registered but not active
    // and -1 means no answer.
    EXPECT_EQ(sefaz->ConsultaCNPJ(2, "12.345.678/0001-90", "SP"), 0);
    ASSERT_EQ(gateway.requests.size(), 1u);
    const auto& seen = gateway.requests[0];
    EXPECT_EQ(seen.method, "GET");
    // Two documents travel in the query: cnpj is the session company's own, and CNPJConsCad is the
    // consulted one, with its punctuation as typed.
    EXPECT_EQ(QUrl::fromPercentEncoding(seen.target).toStdString(),
              "/ManagerAPIWeb/nfe/conscad?grupo=G1&cnpj=99888777000166&CNPJConsCad=12.345.678/0001-90&UF=SP");
    // The comparison above works on decoded text and cannot tell an escaped slash from a plain
    // one, so the raw target is checked too.
    EXPECT_NE(seen.target.indexOf("12.345.678%2F0001-90"), -1) << seen.target.toStdString();
    EXPECT_EQ(seen.header("encode"), "true");
    EXPECT_EQ(seen.header("cnpj"), "99888777000166");
    EXPECT_EQ(seen.header("grupo"), "G1");
    EXPECT_EQ(seen.header("accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(seen.header("authorization"), "Basic " + QByteArray("usu:s3nha").toBase64());

    const TXMLCadastro& c = sefaz->XMLCadastro;
    EXPECT_EQ(c.SituacaoRetorno, "111");
    EXPECT_EQ(c.Nome, "Frigorífico A & B Ltda");
    EXPECT_EQ(c.Fantasia, "A&B");
    EXPECT_EQ(c.Endereco, "Av Paulista, Sala 5");
    EXPECT_EQ(c.Numero, "1000");
    EXPECT_EQ(c.Cidade, "Sao Paulo");
    EXPECT_EQ(c.CEP, "01310-100");
    EXPECT_EQ(c.IE, "110042490114");
    EXPECT_EQ(c.RegimeApuracao, "NORMAL");
    EXPECT_EQ(cached(), 1);

    // The same text and state again: from the cache. Punctuation makes another document.
    reply = registro111("2");
    // The gateway would now lead to 1, so the 0 can come only from the stored reply. The first
    // argument went from 2 to 1 as well, which shows it is not part of the cache key.
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "12.345.678/0001-90", "SP"), 0);
    EXPECT_EQ(gateway.requests.size(), 1u);
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "12345678000190", "SP"), 1);
    EXPECT_EQ(gateway.requests.size(), 2u);
    EXPECT_EQ(cached(), 2);
}

TEST_F(Sefaz, KeepsASecureSchemeAndRefusesAnUntrustedCertificate) {
    gatewayAt("https://localhost", untrusted.port());
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "12345678000190", "SP"), -1);
    // The TLS handshake fails before any HTTP is sent, so the server records no request and the
    // credentials in the headers never leave.
    EXPECT_TRUE(untrusted.requests.empty());
    EXPECT_TRUE(sefaz->XMLCadastro.SituacaoRetorno.empty());
    EXPECT_FALSE(sefaz->XMLCadastro.MotivoRetorno.empty());
}

TEST_F(Sefaz, LongRepliesAreReadButNotCached) {
    const std::string base = registro111("1", endereco());
    // Length is measured in UTF-16 units, not bytes: an accented letter such as í takes two bytes
    // in the std::string but counts once here.
    const auto characters = [](const std::string& s) { return QString::fromStdString(s).size(); };
    // The comment marks take 7 characters, 4 to open and 3 to close, so the filler brings the
    // total to exactly 4001. The base must stay under 3995 characters, or the filler length would
    // go negative.
    reply = base + "<!--" + std::string(4001 - characters(base) - 7, 'x') + "-->";
    ASSERT_EQ(characters(reply), 4001);
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "12345678000190", "SP"), 0);
    EXPECT_EQ(cached(), 0) << sefaz->XMLCadastro.XML.size();
    // Cutting the last four characters removes one x and the closing mark; putting the mark back
    // leaves 4000, the longest reply that is stored.
    reply = reply.substr(0, reply.size() - 4) + "-->";
    ASSERT_EQ(characters(reply), 4000);
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "12345678000190", "SP"), 0);
    EXPECT_EQ(cached(), 1);
}

TEST_F(Sefaz, CityFallsBackToTheMunicipalCodeOfARealState) {
    // The name in this row differs from the reply's in its capitals, so SAO PAULO in the result
    // shows that it came from the table.
    run("INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
        "VALUES (1, 1, 'SAO PAULO', 'SP', 3550308)");
    struct Case {
        std::string xMun, uf;
        const char* cidade;
    };
    for (const Case& k : {Case{"-", "SP", "SAO PAULO"}, Case{"", "SP", "SAO PAULO"}, Case{"-", "RJ", ""},
                          Case{"-", "SP' OR '1'='1", ""}}) {
        reply = registro111("1", endereco(k.xMun));
        // The state is searched together with the cSit tag after it, which picks the
        // registration's own UF element. The 11 characters replaced are exactly <UF>SP</UF>.
        const auto at = reply.find("<UF>SP</UF><cSit>");
        reply.replace(at, 11, "<UF>" + k.uf + "</UF>");
        EXPECT_EQ(sefaz->ConsultaCNPJ(1, "1" + k.uf, "SP"), 0);
        EXPECT_EQ(sefaz->XMLCadastro.Cidade, k.cidade) << k.xMun << " " << k.uf;
    }
}

TEST_F(Sefaz, ErrorRepliesFailuresAndOddRepliesGiveNoAnswer) {
    struct Case {
        std::string reply;
        std::string motivo;
    };
    // The first reply is not XML but fields split by bars; its middle field becomes the reason,
    // without the semicolon. The third is cut off in mid-element and gives no answer although its
    // status 111 was already readable.
    for (const Case& k : {Case{"EspdManNFeException|Falha; no certificado|exception", "Falha no certificado"},
                          Case{"isto nao e xml", "Resposta inválida do eDoc"},
                          Case{"<retConsCad><cStat>111</cStat><infCad><cSit>1", "Resposta inválida do eDoc"},
                          Case{"<retConsCad><cStat>259</cStat><xMotivo>Rejeicao: CNPJ nao cadastrado</xMotivo>"
                               "</retConsCad>",
                               "Rejeicao: CNPJ nao cadastrado"}}) {
        reply = k.reply;
        // The reply text doubles as the document, which gives each case its own cache key.
        const int r = sefaz->ConsultaCNPJ(1, k.reply, "SP");
        EXPECT_EQ(r, -1) << k.reply;
        EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno.substr(0, k.motivo.size()), k.motivo) << k.reply;
    }
    // A well-formed refusal still fills in its status code, although the call returned -1.
    EXPECT_EQ(sefaz->XMLCadastro.SituacaoRetorno, "259");

    gateway.handler = [](const testsupport::HttpRequestSeen&) {
        testsupport::HttpAnswer a;
        a.status = 503;
        return a;
    };
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "2", "SP"), -1);
    EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, "HTTP 503");
    EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno.find("s3nha"), std::string::npos);

    gateway.handler = [](const testsupport::HttpRequestSeen&) {
        testsupport::HttpAnswer a;
        // The padding alone is as long as the limit, so the surrounding tags push the body over
        // it.
        a.body = "<retConsCad><cStat>111</cStat>" + QByteArray(TF_SEFAZ::kMaxReplyBytes, ' ') + "</retConsCad>";
        return a;
    };
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "4", "SP"), -1);
    EXPECT_NE(sefaz->XMLCadastro.MotivoRetorno.find("limite"), std::string::npos);

    run("DELETE ORVEX_NFE.PARAMETROS");
    // The oversized handler is still in place, yet the reason is the missing parameters: they are
    // checked before a reply is judged.
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "3", "SP"), -1);
    EXPECT_EQ(sefaz->XMLCadastro.MotivoRetorno, "Parametros NFE não configurado para a empresa");
}

TEST_F(Sefaz, AFailedCacheStoreKeepsTheAnswer) {
    // The insert is made to fail after the reply has been read; the caller must still get its
    // result.
    session->failOn = "insert into ORVEX.CACHE_CADASTRO";
    EXPECT_EQ(sefaz->ConsultaCNPJ(1, "12345678000190", "SP"), 0);
    EXPECT_EQ(sefaz->XMLCadastro.Nome, "Frigorífico A & B Ltda");
}

// Several registrations: the walk stops at the customer's registration or at
// the first active block; without a block there is no answer.
TEST_F(Sefaz, SeveralRegistrationsAreWalkedToTheCustomersOne) {
    run("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, CGC, INSCRICAO_ESTADUAL, TIPO_PESSOA, UF) "
        "VALUES (301, '12.345.678/0001-90', '222.222.222', 'J', 'SP')");
    const auto bloco = [](const std::string& ie, const std::string& cSit, const std::string& nome) {
        return "<infCad><IE>" + ie + "</IE><CNPJ>12345678000190</CNPJ><UF>SP</UF><cSit>" + cSit + "</cSit><xNome>" +
               nome + "</xNome>" + endereco("Campinas", "13015-904") + "</infCad>";
    };
    const auto varios = [](const std::string& blocos) {
        return "<retConsCad><infCons><cStat>112</cStat><xMotivo>Varias</xMotivo>" + blocos + "</infCons></retConsCad>";
    };
    struct Case {
        std::string reply;
        int result;
        const char* nome;
        const char* cep;
    };
    // With the customer's registration 222.222.222, compared without its dots, the first case
    // stops at Dois and ignores the active Tres. The second finds neither a match nor an active
    // block and ends on the last one. The third stops at the active Dois before reaching the
    // customer's own.
    const Case cases[] = {
        {varios(bloco("111", "2", "Um") + bloco("222222222", "2", "Dois") + bloco("333", "1", "Tres")), 1, "Dois",
         "13015-904"},
        {varios(bloco("111", "2", "Um") + bloco("444", "2", "Dois") + bloco("333", "0", "Tres")), 1, "Tres",
         "13015-904"},
        {varios(bloco("111", "2", "Um") + bloco("444", "1", "Dois") + bloco("222222222", "2", "Tres")), 0, "Dois",
         "13015-904"},
        {varios(""), -1, "", ""},
    };
    int n = 0;
    for (const Case& k : cases) {
        reply = k.reply;
        // The counter makes the states S0, S1 and so on, so no case is answered from another's
        // cached reply. The customer is found although its own state is SP.
        EXPECT_EQ(sefaz->ConsultaCNPJ(1, "12.345.678/0001-90", "S" + std::to_string(n++)), k.result) << n;
        EXPECT_EQ(sefaz->XMLCadastro.Nome, k.nome) << n;
        EXPECT_EQ(sefaz->XMLCadastro.CEP, k.cep) << n;
    }
}

TEST_F(Sefaz, ScannerAndDecoding) {
    EXPECT_EQ(GetValueTag("a", "<a>x</a><a>y</a>"), "x");
    // A closing tag before the opening one does not count, and an opening tag without a later
    // close gives an empty text.
    EXPECT_EQ(GetValueTag("a", "</a><a>x"), "");
    EXPECT_EQ(GetValueTag("a", "<a attr=\"1\">x</a>"), "");
    EXPECT_EQ(GetValueTag("A", "<a>x</a>"), "");
    EXPECT_TRUE(FindString("EXC", "EXCEPTION"));
    EXPECT_FALSE(FindString("exc", "EXCEPTION"));
    // Named, decimal and hexadecimal entities are decoded (231 is ç, hexadecimal E3 is ã); an
    // unknown name and the zero character stay as written.
    EXPECT_EQ(DecodificaHtml("A &amp; B &#231;&#xE3;o &lt;&gt; &bogus; &#0;"), "A & B ção <> &bogus; &#0;");
}

TEST_F(Sefaz, InteractiveRunAtBothHeights) {
    forms::testing::ScriptedUi ui;
    reply = registro111("1", endereco("Sao Paulo", "99999999"));
    // The postal service answers with an empty return element, which the window must show as a
    // postal code not found.
    postal.handler = [](const testsupport::HttpRequestSeen&) {
        testsupport::HttpAnswer a;
        a.body =
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
            "<NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_KQN-IKQNCep\"><return/></NS1:ConsultaCepResponse>"
            "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
        return a;
    };
    ui.onModal("F_SEFAZ", [&](forms::Form& f) {
        auto& w = static_cast<TF_SEFAZ&>(f);
        EXPECT_FALSE(w.pnlResultado->visible());
        EXPECT_EQ(w.lblDocumento->caption(), "CNPJ");
        forms::testing::checkLayout(w, "TF_SEFAZ_inicial.png");
        // Item 25 is SP, as the request checked after the run confirms.
        w.cmbUF->setItemIndex(25);
        w.cxButton1->click();
        EXPECT_TRUE(w.pnlResultado->visible());
        EXPECT_EQ(w.lblProgresso->caption(), "CEP não encontrado!");
        EXPECT_FALSE(w.rbEnderecoCEP->enabled());
        forms::testing::checkLayout(w, "TF_SEFAZ_resultado.png");
        w.b_confirmar->click();
    });
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "12345678000190"), 3);
    EXPECT_EQ(gateway.requests.size(), 1u);
    EXPECT_NE(QUrl::fromPercentEncoding(gateway.requests[0].target).indexOf("UF=SP"), -1);
    ASSERT_EQ(postal.requests.size(), 1u);
    EXPECT_NE(postal.requests[0].body.indexOf("99999999"), -1);
}

TEST_F(Sefaz, NoAnswerOffersAnotherTry) {
    forms::testing::ScriptedUi ui;
    run("DELETE ORVEX_NFE.PARAMETROS");
    ui.onModal("F_SEFAZ", [&](forms::Form& f) {
        auto& w = static_cast<TF_SEFAZ&>(f);
        w.cmbUF->setItemIndex(0);
        // Each answer is queued before the click that asks the question. Yes leaves the modal
        // result at 0, so the window stays open for the second click; No ends the run with -1.
        ui.answer(forms::mrYes);
        w.cxButton1->click();
        EXPECT_EQ(f.modalResult(), 0);
        ui.answer(forms::mrNo);
        w.cxButton1->click();
    });
    EXPECT_EQ(sefaz->ConsultaNovoCNPJ(1, "12345678000190"), -1);
    EXPECT_EQ(ui.lastMessage().text, "Deseja efetuar nova consulta?");
}

}  // namespace
}  // namespace integrations::test
