// The wire form of the fiscal-document messages: requests, replies, the
// ownership of what a message holds, and the replies that are refused.
#include "tests/tmscontracts/FiscalFixture.h"

#include "platform/soap/Reader.h"
#include "platform/soap/Writer.h"

namespace fiscaltest {
namespace {

using FiscalRequests = FiscalFixture;
using FiscalReplies = FiscalFixture;
using FiscalOwnership = FiscalFixture;
using FiscalRefusals = FiscalFixture;

// Finds the operation by name in the port's interface description and writes the request for its
// index, so a test passes only the arguments, in the operation's parameter order. The span just
// views the caller's list, whose array lives until the end of the calling expression; the request
// has to be written before this returns.
template <class Port>
soap::Request requestOf(const soap::UnitScope& s, const char* operation,
                        std::initializer_list<soap::Argument> arguments) {
    const soap::InterfaceInfo& port = Port::staticInterfaceInfo();
    return soap::Writer::request(s, port, operationIndex(port, operation),
                                 std::span(arguments.begin(), arguments.size()));
}

// Builds requests for four ports and compares the SOAP action, and for four of them the whole
// body. The expected texts show a namespace label in braces where the wire has a prefix, so a
// child in the wrong namespace or out of order fails the comparison.
TEST_F(FiscalRequests, ActionsAndParametersInTheirOrderAndNamespaces) {
    const soap::UnitScope& nfe = scope(QStringLiteral("WSNFe"));
    WSNFe::Protocolos4 protocolo;
    // Only this member is set, and the expected body has only its element: members left unset
    // write nothing.
    protocolo.SetprotocoloIntegracaoCarga(5);
    WSNFe::ArrayOfTokenNF tokens;
    // The item's class is TokenNF2, but the expected element is TokenNF, so the class name does
    // not reach the wire.
    tokens.push_back(std::make_unique<WSNFe::TokenNF2>());
    tokens[0]->SetToken(QStringLiteral("T1"));
    const soap::Request integrar =
        requestOf<WSNFe::INFe>(nfe, "IntegrarNotasFiscais", {soap::argument(&protocolo), soap::argument(tokens)});
    EXPECT_EQ(integrar.soapAction, QStringLiteral("http://tempuri.org/INFe/IntegrarNotasFiscais"));
    // The parameters stand in the service namespace, while the members inside them stand in the
    // namespaces of their own data contracts, which differ between the two parameters.
    EXPECT_EQ(bodyOf(nfe, integrar),
              QStringLiteral(
                  "<{service}:IntegrarNotasFiscais><{service}:protocolo><{Dominio.ObjetosDeValor.WebService.Carga}:"
                  "protocoloIntegracaoCarga>5</{Dominio.ObjetosDeValor.WebService.Carga}:protocoloIntegracaoCarga>"
                  "</{service}:protocolo><{service}:TokensXMLNotasFiscais><{Dominio.ObjetosDeValor.Embarcador.NFe}:"
                  "TokenNF><{Dominio.ObjetosDeValor.Embarcador.NFe}:Token>T1</{Dominio.ObjetosDeValor.Embarcador.NFe}:"
                  "Token></{Dominio.ObjetosDeValor.Embarcador.NFe}:TokenNF></{service}:TokensXMLNotasFiscais>"
                  "</{service}:IntegrarNotasFiscais>"));

    const soap::UnitScope& cte = scope(QStringLiteral("WSCTe"));
    // The three characters that XML reserves in text must come out escaped, as &lt;, &amp; and
    // &gt;.
    const QString token = QStringLiteral("segredo<&>");
    const WSCTe::TipoDocumentoRetorno tipo = WSCTe::TipoDocumentoRetorno::XML;
    const std::int32_t inicio = 0, limite = 50;
    // The cast gives the null pointer a class, which a bare nullptr would not have. The missing
    // object still writes its element, marked xsi:nil, and the zero in inicio is written as 0
    // rather than left out.
    const soap::Request tk =
        requestOf<WSCTe::ICTe>(cte, "BuscarCTesTk",
                               {soap::argument(static_cast<const WSCTe::Protocolos2*>(nullptr)), soap::argument(tipo),
                                soap::argument(token), soap::argument(inicio), soap::argument(limite)});
    EXPECT_EQ(bodyOf(cte, tk), QStringLiteral("<{service}:BuscarCTesTk><{service}:protocolo xsi:nil=\"true\"/>"
                                              "<{service}:tipoDocumentoRetorno>XML</{service}:tipoDocumentoRetorno>"
                                              "<{service}:token>segredo&lt;&amp;&gt;</{service}:token>"
                                              "<{service}:inicio>0</{service}:inicio><{service}:limite>50"
                                              "</{service}:limite></{service}:BuscarCTesTk>"));

    const soap::UnitScope& mdfe = scope(QStringLiteral("WSMDFe"));
    // The length is given because the first byte is zero: taken as a C string, the array would be
    // empty. The bytes 00 01 fe encode to AAH+ and the last byte, ff, to /w==, so the expected
    // text covers both special Base64 characters and the padding.
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    const soap::Request arquivo = requestOf<WSMDFe::IMDFe>(mdfe, "EnviarArquivoXMLMDFe", {soap::argument(bytes)});
    EXPECT_EQ(bodyOf(mdfe, arquivo), QStringLiteral("<{service}:EnviarArquivoXMLMDFe><{service}:arquivo>AAH+/w=="
                                                    "</{service}:arquivo></{service}:EnviarArquivoXMLMDFe>"));
    const std::int32_t carga = 9;
    // Only the action is compared here. Like the other WCF-style ports above, it has the port's
    // name between the root and the operation.
    EXPECT_EQ(requestOf<WSMDFe::IMDFe>(mdfe, "BuscarMDFes",
                                       {soap::argument(carga), soap::argument(WSMDFe::TipoDocumentoRetorno::PDF),
                                        soap::argument(inicio), soap::argument(limite)})
                  .soapAction,
              QStringLiteral("http://tempuri.org/IMDFe/BuscarMDFes"));

    // The invoice-data port: credentials as given, four children in the port's namespace, none nil.
    const soap::UnitScope& care = scope(QStringLiteral("InvoiceCareServices1"));
    // vazio is a null QString, yet it is expected as an element with no text, not as xsi:nil and
    // not left out.
    const QString vazio, senha = QStringLiteral("s&nha"), periodo = QStringLiteral("07/2026");
    const std::int32_t tipoNfe = 1;
    const soap::Request listagem = requestOf<InvoiceCareServices1::InvoiceCareServicesSoap>(
        care, "ObterListagemNFe",
        {soap::argument(vazio), soap::argument(senha), soap::argument(tipoNfe), soap::argument(periodo)});
    // On this port the action is the root followed directly by the operation, with no port name
    // between them.
    EXPECT_EQ(listagem.soapAction, QStringLiteral("http://tempuri.org/ObterListagemNFe"));
    EXPECT_EQ(
        bodyOf(care, listagem),
        QStringLiteral("<{service}:ObterListagemNFe><{service}:userName></{service}:userName>"
                       "<{service}:Password>s&amp;nha</{service}:Password><{service}:tipoNfe>1</{service}:tipoNfe>"
                       "<{service}:PeriodoMesAno>07/2026</{service}:PeriodoMesAno></{service}:ObterListagemNFe>"));
    EXPECT_EQ(requestOf<InvoiceCareServices1::InvoiceCareServicesSoap>(
                  care, "ObterDadosNFe", {soap::argument(vazio), soap::argument(senha), soap::argument(periodo)})
                  .soapAction,
              QStringLiteral("http://tempuri.org/ObterDadosNFe"));
}

// The two calls differ only in tara, and the second one succeeds, so the exception in the first
// can come only from the missing decimal and not from the empty texts or empty arrays.
TEST_F(FiscalRequests, ADecimalParameterMustHoldAValue) {
    // taraContainer is neither nillable nor optional: no object is refused, as for every such parameter.
    const soap::UnitScope& nfe = scope(QStringLiteral("WSNFe"));
    const QString texto;
    const WSNFe::ArrayOfstring nenhum;
    // Takes a pointer so that a missing decimal can be expressed at all.
    const auto coleta = [&](const soap::Decimal* tara) {
        return requestOf<WSNFe::INFe>(nfe, "EnvioNFeColeta",
                                      {soap::argument(texto), soap::argument(texto), soap::argument(tara),
                                       soap::argument(nenhum), soap::argument(nenhum)});
    };
    EXPECT_THROW(coleta(nullptr), soap::WriteError);
    const soap::Decimal tara(QStringLiteral("2300.5"));
    // The "<" after the number pins its end: 2300.50 would not match, so the decimal has to keep
    // the digits it was given.
    EXPECT_TRUE(bodyOf(nfe, coleta(&tara)).contains(QStringLiteral("<{service}:taraContainer>2300.5<")));
}

// Checks single messages outside any request: which members are written, how enumeration values
// and similar member names are spelled, and that a 64-bit number survives a round trip.
TEST_F(FiscalRequests, MessagesWriteWhatWasSetLetterForLetter) {
    const soap::UnitScope& nfe = scope(QStringLiteral("WSNFe"));
    // Returns what lies between the root's start and end tags, so that messages can be compared
    // without their root element. Trimming comes first because the test for a childless root looks
    // at the last two characters.
    const auto body = [&](const soap::UnitScope& s, const soap::Remotable& o) {
        const QString text = unprefixed(s, QString::fromUtf8(soap::Writer::element(s, o))).trimmed();
        if (text.endsWith(QStringLiteral("/>"))) return QString();  // an element without children
        // Skips the XML declaration, then the root's start tag. In "<?xml?><a><b>1</b></a>" the
        // "?>" is at 5, the search for ">" starts at 7 and finds 9, so the content starts at 10.
        // Without a declaration indexOf gives -1 and the search starts at 1, which still finds the
        // end of the root's start tag.
        const qsizetype start = text.indexOf(u'>', text.indexOf(QStringLiteral("?>")) + 2) + 1;
        // The last "</" opens the root's own end tag; in the same example it is at 18, which
        // leaves the 8 characters "<b>1</b>".
        return text.mid(start, text.lastIndexOf(QStringLiteral("</")) - start);
    };
    WSNFe::RetornoOfboolean2 retorno;
    EXPECT_EQ(body(nfe, retorno), QString());
    // False is also what an unset flag might look like, so the message must remember that Status
    // was set, apart from its value: before this call it writes nothing, after it an element with
    // false.
    retorno.SetStatus(false);
    EXPECT_EQ(body(nfe, retorno), QStringLiteral("<{VUD.WebService}:Status>false</{VUD.WebService}:Status>"));

    WSNFe::DadosBancarios2 dados;
    dados.SetTipoContaBanco(WSNFe::TipoContaBanco::Poupanca);
    // The numbers behind the enumerators are pinned too, since reordering them would change what
    // stored or cast integers mean.
    EXPECT_EQ(int(WSNFe::TipoContaBanco::Nenhum), 0);
    EXPECT_EQ(int(WSNFe::TipoContaBanco::Salario), 3);
    // The enumerator has a plain c, but the wire text has a cedilla, which is c3 a7 in UTF-8. The
    // literal is split because "a" is a hexadecimal digit and would otherwise be read as part of
    // the \xa7 escape.
    EXPECT_TRUE(soap::Writer::element(nfe, dados)
                    .contains("TipoContaBanco>Poupan\xc3\xa7"
                              "a</"));

    // Two company classes with nearly the same member: one spells it with an underscore, the other
    // without, and each writes it in a different namespace. They cannot stand in for each other.
    WSNFe::Empresa4 empresa4;
    empresa4.SetInscricao_ST(QStringLiteral("1"));
    WSNFe::Empresa3 empresa3;
    empresa3.SetInscricaoST(QStringLiteral("2"));
    EXPECT_EQ(body(nfe, empresa4),
              QStringLiteral("<{Dominio.ObjetosDeValor}:Inscricao_ST>1</{Dominio.ObjetosDeValor}:Inscricao_ST>"));
    EXPECT_EQ(body(nfe, empresa3), QStringLiteral("<{Dominio.ObjetosDeValor.Embarcador.Pessoas}:InscricaoST>2"
                                                  "</{Dominio.ObjetosDeValor.Embarcador.Pessoas}:InscricaoST>"));
    // The element class writes as its type class.
    WSNFe::Empresa2 element;
    element.SetInscricao_ST(QStringLiteral("1"));
    // Only the children are compared, because body drops the root tags.
    EXPECT_EQ(body(nfe, element), body(nfe, empresa4));

    const soap::UnitScope& cte = scope(QStringLiteral("WSCTe"));
    WSCTe::ModalAereo2 aereo;
    // This is 2 to the 32nd, one more than an unsigned 32-bit integer can hold; a field narrowed
    // to 32 bits would come back as 0.
    aereo.SetNumeroMinuta(4294967296);
    const auto back =
        soap::Reader::element(cte, soap::Writer::element(cte, aereo), WSCTe::ModalAereo2::staticTypeInfo());
    // The cast relies on the reader having built the class whose type information it was given
    // above.
    EXPECT_EQ(static_cast<const WSCTe::ModalAereo2&>(*back).NumeroMinuta(), 4294967296);
}

// One order holds two companies of different classes. Writing must give each its own namespace,
// and reading must build the right class for each member again.
TEST_F(FiscalRequests, AnOrderWritesEachCompanyInItsOwnNamespaceAndReadsBothBack) {
    const soap::UnitScope& nfe = scope(QStringLiteral("WSNFe"));
    WSNFe::Pedido2 pedido;
    auto responsavel = std::make_unique<WSNFe::Empresa4>();
    responsavel->SetCNPJ(QStringLiteral("11"));
    // The setter takes ownership, so the local pointer is empty afterwards and the order frees the
    // company.
    pedido.SetEmpresaResponsavel(std::move(responsavel));
    auto transportadora = std::make_unique<WSNFe::Empresa3>();
    transportadora->SetCNPJ(QStringLiteral("22"));
    pedido.SetTransportadoraEmitentePedido(std::move(transportadora));
    const soap::Request request =
        requestOf<WSNFe::INFe>(nfe, "IntegrarNotaFiscalPorPedido",
                               {soap::argument(&pedido), soap::argument(static_cast<const WSNFe::TokenNF2*>(nullptr))});
    // The elements EmpresaResponsavel and TransportadoraEmitentePedido belong to the order's
    // namespace, but the CNPJ inside each belongs to that company's own. The missing token is
    // written as nil after the order.
    EXPECT_EQ(
        bodyOf(nfe, request),
        QStringLiteral("<{service}:IntegrarNotaFiscalPorPedido><{service}:Pedido>"
                       "<{Dominio.ObjetosDeValor.WebService.Carga}:EmpresaResponsavel><{Dominio.ObjetosDeValor}:"
                       "CNPJ>11</{Dominio.ObjetosDeValor}:CNPJ></{Dominio.ObjetosDeValor.WebService.Carga}:"
                       "EmpresaResponsavel><{Dominio.ObjetosDeValor.WebService.Carga}:TransportadoraEmitentePedido>"
                       "<{Dominio.ObjetosDeValor.Embarcador.Pessoas}:CNPJ>22</{Dominio.ObjetosDeValor.Embarcador."
                       "Pessoas}:CNPJ></{Dominio.ObjetosDeValor.WebService.Carga}:TransportadoraEmitentePedido>"
                       "</{service}:Pedido><{service}:TokenXMLNotaFiscal xsi:nil=\"true\"/>"
                       "</{service}:IntegrarNotaFiscalPorPedido>"));
    const auto back = soap::Reader::element(nfe, soap::Writer::element(nfe, pedido), WSNFe::Pedido2::staticTypeInfo());
    const auto& lido = static_cast<const WSNFe::Pedido2&>(*back);
    // ASSERT rather than EXPECT, because the checks below dereference both pointers.
    ASSERT_NE(lido.EmpresaResponsavel(), nullptr);
    ASSERT_NE(lido.TransportadoraEmitentePedido(), nullptr);
    // Compares the address of the type description, not just the content: a company built as the
    // wrong class could still return the right CNPJ.
    EXPECT_EQ(&lido.EmpresaResponsavel()->typeInfo(), &WSNFe::Empresa4::staticTypeInfo());
    EXPECT_EQ(lido.EmpresaResponsavel()->CNPJ(), QStringLiteral("11"));
    EXPECT_EQ(&lido.TransportadoraEmitentePedido()->typeInfo(), &WSNFe::Empresa3::staticTypeInfo());
    EXPECT_EQ(lido.TransportadoraEmitentePedido()->CNPJ(), QStringLiteral("22"));
}

// Covers a reply whose result is missing, nil or present, and then one whose result is plain text.
TEST_F(FiscalReplies, AbsentOrNilResultsAndTheInvoiceDataText) {
    const soap::UnitScope& nfe = scope(QStringLiteral("WSNFe"));
    const soap::InterfaceInfo& port = WSNFe::INFe::staticInterfaceInfo();
    const std::size_t canhoto = operationIndex(port, "BuscarCanhoto");
    using Result = std::unique_ptr<WSNFe::RetornoOfCanhotoNotaFiscal6G1AQy_Sx2>;
    // A response with no result element and one with a nil result read the same way: as a null
    // pointer, not as an error or an empty object.
    for (const char* body : {"<{service}:BuscarCanhotoResponse/>",
                             "<{service}:BuscarCanhotoResponse><{service}:BuscarCanhotoResult xsi:nil=\"true\"/>"
                             "</{service}:BuscarCanhotoResponse>"})
        EXPECT_EQ(soap::Reader::reply<Result>(nfe, port, canhoto, reply(nfe, QString::fromLatin1(body))), nullptr);
    const Result found = soap::Reader::reply<Result>(
        nfe, port, canhoto,
        reply(nfe, QStringLiteral("<{service}:BuscarCanhotoResponse><{service}:BuscarCanhotoResult><{VUD.WebService}:"
                                  "Objeto><{Dominio.ObjetosDeValor.Embarcador.NFe}:Extensao>pdf</{Dominio."
                                  "ObjetosDeValor.Embarcador.NFe}:Extensao></{VUD.WebService}:Objeto>"
                                  "</{service}:BuscarCanhotoResult></{service}:BuscarCanhotoResponse>")));
    // Both levels are asserted before use, since the result and its Objeto can each be null.
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->Objeto(), nullptr);
    EXPECT_EQ(found->Objeto()->Extensao(), QStringLiteral("pdf"));

    const soap::UnitScope& care = scope(QStringLiteral("InvoiceCareServices1"));
    const soap::InterfaceInfo& carePort = InvoiceCareServices1::InvoiceCareServicesSoap::staticInterfaceInfo();
    // Index 0 is passed directly, which requires ObterDadosNFe to be the port's first operation.
    // The escaped markup in the result is decoded once and returned as text; it is not read as
    // child elements.
    EXPECT_EQ(soap::Reader::reply<QString>(
                  care, carePort, 0,
                  reply(care, QStringLiteral("<{service}:ObterDadosNFeResponse><{service}:ObterDadosNFeResult>"
                                             "&lt;NFe/&gt;</{service}:ObterDadosNFeResult>"
                                             "</{service}:ObterDadosNFeResponse>"))),
              QStringLiteral("<NFe/>"));
}

// The order in which objects end, by their identity.
struct DestroyOrder {
    // The addresses serve only as identities. The objects are ending or already gone when the
    // lists are compared, so they must not be dereferenced.
    std::vector<const soap::Remotable*> order;
    // The probe receives this recorder's address as self, so the recorder must stay where it is
    // while it is installed.
    DestroyOrder() {
        soap::Remotable::setDestroyProbe(
            [](const soap::Remotable* o, void* self) { static_cast<DestroyOrder*>(self)->order.push_back(o); }, this);
    }
    // Removes the probe, as later destructions would otherwise write into a recorder that no
    // longer exists.
    ~DestroyOrder() { soap::Remotable::setDestroyProbe(nullptr, nullptr); }
};

// Builds the expected order by hand while filling the invoice: two products, then six objects in
// the order they were set, then the invoice itself.
TEST_F(FiscalOwnership, AnInvoiceFreesItsProductsFirstThenItsObjectsInOrder) {
    auto nota = std::make_unique<WSNFe::NotaFiscal3>();
    std::vector<const soap::Remotable*> expected;
    WSNFe::ArrayOfProduto produtos;
    for (int i = 0; i < 2; ++i) {
        produtos.push_back(std::make_unique<WSNFe::Produto2>());
        // Products are noted before anything else because they are freed first, although they are
        // set later. Moving the array moves only the owning pointers, so these addresses stay
        // valid.
        expected.push_back(produtos.back().get());
    }
    // Notes the object's address before ownership passes to the setter, and hands the object on.
    const auto keep = [&](auto object) {
        expected.push_back(object.get());
        return object;
    };
    // Set in declaration order; the products come after four objects.
    nota->SetDataEmissao(keep(std::make_unique<soap::DateTime>(QStringLiteral("2026-01-02T03:04:05"))));
    nota->SetDestinatario(keep(std::make_unique<WSNFe::Pessoa2>()));
    nota->SetEmitente(keep(std::make_unique<WSNFe::Pessoa2>()));
    nota->SetPeso(keep(std::make_unique<soap::Decimal>(QStringLiteral("1"))));
    // Like the other setters, this one returns the previous value, which is empty here because no
    // products had been set.
    EXPECT_TRUE(nota->SetProdutos(std::move(produtos)).empty());
    nota->SetValor(keep(std::make_unique<soap::Decimal>(QStringLiteral("2"))));
    nota->SetValorFrete(keep(std::make_unique<soap::Decimal>(QStringLiteral("3"))));
    // A setter hands back what it replaces: nobody keeps a holder with cleared slots.
    auto replaced = nota->SetValorFrete(keep(std::make_unique<soap::Decimal>(QStringLiteral("4"))));
    // The list now ends with the freight value 3 and its replacement 4. Removing the last but one
    // drops the 3, which the invoice no longer owns.
    expected.erase(expected.end() - 2);
    EXPECT_EQ(replaced->text(), QStringLiteral("3"));
    // The replaced value is freed before the recorder exists, so its end does not appear in the
    // recorded order.
    replaced.reset();
    // The invoice comes last: it is reported after what it owns.
    expected.push_back(nota.get());
    DestroyOrder destroyed;
    nota.reset();
    EXPECT_EQ(destroyed.order, expected);
}

// The keys and protocol numbers are filled as well, to show that these lists add nothing to the
// recorded order; only the date, the carrier and the manifest itself appear.
TEST_F(FiscalOwnership, AManifestOwnsOnlyItsAuthorisationDateAndCarrier) {
    auto mdfe = std::make_unique<WSMDFe::MDFe2>();
    mdfe->SetChavesDeCTe({QStringLiteral("1"), QStringLiteral("2")});
    mdfe->SetProtocolosDeCTe({1, 2});
    mdfe->SetDataAutorizacao(std::make_unique<soap::DateTime>(QStringLiteral("2026-01-02T03:04:05Z")));
    mdfe->SetTransportadoraEmitente(std::make_unique<WSMDFe::Empresa4>());
    // The addresses are taken while the manifest is alive, because its getters cannot be called
    // after the reset.
    const soap::Remotable* data = mdfe->DataAutorizacao();
    const soap::Remotable* transportadora = mdfe->TransportadoraEmitente();
    const soap::Remotable* self = mdfe.get();
    DestroyOrder destroyed;
    mdfe.reset();
    EXPECT_EQ(destroyed.order, (std::vector<const soap::Remotable*>{data, transportadora, self}));
}

// ------------------------------------------------------------------ refusals

void expectRefused(const std::function<void()>& read, const QString& path, const QString& reason) {
    // Only a ReplyError counts as a refusal; another kind of exception passes through and fails
    // the test in the framework.
    try {
        read();
        ADD_FAILURE() << "not refused";
    } catch (const soap::ReplyError& e) {
        // The path must match exactly, while the reason only has to contain the given text, so its
        // wording may change around it.
        EXPECT_EQ(e.path(), path);
        EXPECT_TRUE(e.reason().contains(reason)) << e.reason().toStdString();
    }
}

// Each refusal is paired with a reply of the same shape that is accepted, or differs from one only
// in the value under test, so the error can be traced to that value.
TEST_F(FiscalRefusals, BadValuesDeepInAReplyNameTheirElementAndLeaveNothingAlive) {
    const soap::UnitScope& cte = scope(QStringLiteral("WSCTe"));
    const soap::InterfaceInfo& port = WSCTe::ICTe::staticInterfaceInfo();
    const QString carga = QStringLiteral("Dominio.ObjetosDeValor.Embarcador.CTe");
    const QString ws = QStringLiteral("Dominio.ObjetosDeValor.WebService.CTe");
    // Makes a reply in which only the number varies. The two-argument arg fills both markers in
    // one pass: %1 is the namespace wherever it occurs, %2 the number.
    const auto porChave = [&](const QString& minuta) {
        return reply(cte, QStringLiteral("<{service}:BuscarCTePorChaveResponse><{service}:BuscarCTePorChaveResult>"
                                         "<{VUD.WebService}:Objeto><{%1}:Chave>k</{%1}:Chave><{%1}:ModalAereo>"
                                         "<{%1}:NumeroMinuta>%2</{%1}:NumeroMinuta></{%1}:ModalAereo>"
                                         "</{VUD.WebService}:Objeto></{service}:BuscarCTePorChaveResult>"
                                         "</{service}:BuscarCTePorChaveResponse>")
                              .arg(carga, minuta));
    };
    using PorChave = std::unique_ptr<WSCTe::RetornoOfCTe_S2VakUsz2>;
    const std::size_t chave = operationIndex(port, "BuscarCTePorChave");
    // The accepted case comes first: it shows that the reply's shape is right and that the number
    // may exceed 32 bits.
    const auto ok = soap::Reader::reply<PorChave>(cte, port, chave, porChave(QStringLiteral("4294967296")));
    EXPECT_EQ(ok->Objeto()->ModalAereo()->NumeroMinuta(), 4294967296);
    const QString result = QStringLiteral("/Envelope/Body/BuscarCTePorChaveResponse/BuscarCTePorChaveResult");
    // This is 2 to the 63rd, one more than the largest signed 64-bit integer, 9223372036854775807.
    // It must be refused rather than wrapped or clamped, with the path leading to the number and
    // the reason quoting it.
    expectRefused(
        [&] { soap::Reader::reply<PorChave>(cte, port, chave, porChave(QStringLiteral("9223372036854775808"))); },
        result + QStringLiteral("/Objeto/ModalAereo/NumeroMinuta"), QStringLiteral("9223372036854775808"));

    // Makes a page of two items. The first is fixed and valid, and the arguments go into the
    // second, so a refusal must also point at the right item.
    const auto page = [&](const QString& numero, const QString& xml) {
        return reply(cte, QStringLiteral("<{service}:BuscarCTesResponse><{service}:BuscarCTesResult><{VUD.WebService}:"
                                         "Objeto><{VUD.WebService}:Itens><{%1}:CTe><{%1}:Numero>1</{%1}:Numero></{%1}:"
                                         "CTe><{%1}:CTe><{%1}:Numero>%2</{%1}:Numero><{%1}:XML>%3</{%1}:XML></{%1}:"
                                         "CTe></{VUD.WebService}:Itens></{VUD.WebService}:Objeto>"
                                         "</{service}:BuscarCTesResult></{service}:BuscarCTesResponse>")
                              .arg(ws, numero, xml));
    };
    using Page = std::unique_ptr<WSCTe::RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2>;
    const std::size_t buscar = operationIndex(port, "BuscarCTes");
    // Positions in a path count from zero, so CTe[1] is the second item.
    const QString item = QStringLiteral("/Envelope/Body/BuscarCTesResponse/BuscarCTesResult/Objeto/Itens/CTe[1]");
    // The text is the digit 1 followed by the letter O. A reader that stopped at the first
    // non-digit would accept it as 1; the whole text has to be a number.
    expectRefused([&] { soap::Reader::reply<Page>(cte, port, buscar, page(QStringLiteral("1O"), QString())); },
                  item + QStringLiteral("/Numero"), QStringLiteral("1O"));
    soap::Limits limits;
    // A small limit lets the test reach the boundary with short texts.
    limits.maxTextLength = 1000;
    const auto fits =
        soap::Reader::reply<Page>(cte, port, buscar, page(QStringLiteral("2"), QString(1000, u'x')), limits);
    // The limit is inclusive: exactly 1000 characters are accepted and arrive complete.
    EXPECT_EQ(fits->Objeto()->Itens()[1]->XML().size(), 1000);
    // One character more is refused, and the reason names the limit instead of quoting the long
    // text.
    expectRefused(
        [&] { soap::Reader::reply<Page>(cte, port, buscar, page(QStringLiteral("2"), QString(1001, u'x')), limits); },
        item + QStringLiteral("/XML"), QStringLiteral("longer than 1000"));
}

}  // namespace
}  // namespace fiscaltest
