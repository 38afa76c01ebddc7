// The fixture unit's registration, classes and requests: every kind written
// exactly and read back with its given-flag, namespaces of members, items and
// parameters, ownership and destruction order, setters, SOAP actions.
#include "tests/platform/soap/SoapFixture.h"

#include <functional>

namespace soapfixture {
namespace {

using SoapRegistration = SoapFixture;
using SoapMessages = SoapFixture;
using SoapOwnership = SoapFixture;
using SoapRequests = SoapFixture;

// The members of a vehicle as SalvarVeiculo writes them.
QString membersOf(const SoapFixture& f, const soap::Request& request) {
    // Cuts the vehicle's own members out of a SalvarVeiculo body, so that a test states just the
    // part it is about. The cut goes by length: the opening tags are matched as a prefix, then the
    // rest is shortened by the size of the two closing tags.
    const QString body = SoapFixture::bodyOf(request);
    // A vehicle with nothing given is written as one self-closing element, which the prefix below
    // would not match, so it is answered first with an empty text.
    if (body == f.xml(QStringLiteral("<{P}:SalvarVeiculo><{P}:veiculo/></{P}:SalvarVeiculo>"))) return QString();
    const QString open = f.xml(QStringLiteral("<{P}:SalvarVeiculo><{P}:veiculo>"));
    if (!body.startsWith(open)) return QStringLiteral("<unexpected>") + body;
    return body.mid(open.size(),
                    body.size() - open.size() - f.xml(QStringLiteral("</{P}:veiculo></{P}:SalvarVeiculo>")).size());
}

// Builds the array a setter takes. The items are moved in one by one because an initializer list
// could only copy them, which unique_ptr forbids. A null second item is dropped unless keepNull is
// set: one object alone gives one entry, an object with a null and keepNull gives two.
template <class T>
std::vector<std::unique_ptr<T>> items(std::unique_ptr<T> a, std::unique_ptr<T> b = nullptr, bool keepNull = false) {
    std::vector<std::unique_ptr<T>> v;
    v.push_back(std::move(a));
    if (b || keepNull) v.push_back(std::move(b));
    return v;
}

std::unique_ptr<Pessoa2> person(const QString& name) {
    auto p = std::make_unique<Pessoa2>();
    p->SetNome(name);
    return p;
}

TEST_F(SoapRegistration, CallsFollowTheDescriptionsOrderAndLookupsGoBothWays) {
    const QStringList& calls = scope().calls();
    // Fixed positions up to 8 are read below, and a QStringList must not be indexed past its end,
    // so a list that is too short has to end the test here.
    ASSERT_GE(calls.size(), 10);
    EXPECT_EQ(calls[0], QStringLiteral("RegisterInterface(IFrota, http://tempuri.org/, utf-8, , )"));
    EXPECT_EQ(calls[1], QStringLiteral("RegisterDefaultSOAPAction(IFrota, http://tempuri.org/IFrota/%operationName%)"));
    EXPECT_EQ(calls[2], QStringLiteral("RegisterInvokeOptions(IFrota, ioDocument)"));
    EXPECT_EQ(calls[3],
              QStringLiteral("RegisterMethodInfo(IFrota, SalvarVeiculo, , ReturnName=\"SalvarVeiculoResult\", "
                             "optional|nillable)"));
    EXPECT_EQ(calls[4],
              QStringLiteral("RegisterParamInfo(IFrota, SalvarVeiculo, veiculo, , "
                             "Namespace=\"http://schemas.datacontract.org/2004/07/Fixture.Frota\", nillable)"));
    EXPECT_EQ(calls[5],
              QStringLiteral("RegisterParamInfo(IFrota, SalvarVeiculo, SalvarVeiculoResult, , "
                             "Namespace=\"http://schemas.datacontract.org/2004/07/VUD.WebService\", nillable)"));
    // BuscarVeiculo: placa (nillable, no namespace), eixos and capacidade without entry, tipo registered.
    EXPECT_EQ(calls[7], QStringLiteral("RegisterParamInfo(IFrota, BuscarVeiculo, placa, , , nillable)"));
    EXPECT_EQ(calls[8],
              QStringLiteral("RegisterParamInfo(IFrota, BuscarVeiculo, tipo, , "
                             "Namespace=\"http://schemas.datacontract.org/2004/07/Fixture.Enumeradores\", none)"));
    // Types in the description's order; a class's item names right after it.
    const qsizetype veiculo =
        calls.indexOf(QStringLiteral("RegisterXSClass(Veiculo2, http://schemas.datacontract.org/2004/07/Fixture.Frota, "
                                     "Veiculo2, Veiculo, -, ocDefault)"));
    // indexOf gives -1 for a missing entry; without this stop the checks below would read entries
    // 0 and 5 and report misleading differences.
    ASSERT_GT(veiculo, 0);
    EXPECT_EQ(calls[veiculo + 1],
              QStringLiteral("RegisterExternalPropName(Veiculo2, Motoristas, ArrayItemName=\"Pessoa\")"));
    // Five entries stand between the type class and its element class, so an entry added or
    // dropped in between moves this offset.
    EXPECT_EQ(calls[veiculo + 6],
              QStringLiteral("RegisterXSClass(Veiculo, http://schemas.datacontract.org/2004/07/Fixture.Frota, Veiculo, "
                             ", -, ocDefault)"));
    EXPECT_LT(calls.indexOf(QStringLiteral("RegisterXSInfo(TipoVeiculo, http://schemas.datacontract.org/2004/07/"
                                           "Fixture.Enumeradores, TipoVeiculo, )")),
              veiculo);

    const soap::RemotableTypeRegistry& types = scope().types();
    const QString frota = scope().ns(QStringLiteral("Fixture.Frota"));
    const QString pessoas = scope().ns(QStringLiteral("Fixture.Pessoas"));
    // The type class wins over its element class; a shared XML name in two namespaces stays apart.
    EXPECT_EQ(types.find(frota, QStringLiteral("Veiculo")), &Veiculo2::staticTypeInfo());
    EXPECT_EQ(types.find(pessoas, QStringLiteral("Pessoa")), &Pessoa2::staticTypeInfo());
    EXPECT_EQ(types.find(frota, QStringLiteral("Pessoa")), &Pessoa3::staticTypeInfo());
    EXPECT_EQ(types.find(frota, QStringLiteral("ArrayOfPessoa")), &ArrayOfPessoa2TypeInfo());
    EXPECT_EQ(types.find(pessoas, QStringLiteral("ArrayOfPessoa")), &ArrayOfPessoaTypeInfo());
    EXPECT_EQ(types.find(pessoas, QStringLiteral("UnidadeMedida")), &UnidadeMedida2TypeInfo());
    // Veiculo2 is the name of the C++ class, not an XML name, so the lookup finds nothing and
    // answers null instead of throwing.
    EXPECT_EQ(types.find(frota, QStringLiteral("Veiculo2")), nullptr);
    // The reverse direction, from a type to its XML name. Pessoa4 resolves to Pessoa in
    // Fixture.Frota although a lookup of that pair answers Pessoa3, so the two directions are not
    // inverse for types that share a name.
    ASSERT_NE(types.resolved(Pessoa4::staticTypeInfo()), nullptr);
    EXPECT_EQ(types.resolved(Pessoa4::staticTypeInfo())->xmlName, QStringLiteral("Pessoa"));
    EXPECT_EQ(types.resolved(Pessoa4::staticTypeInfo())->ns, frota);
}

TEST_F(SoapRegistration, EachUnitHasItsScopeAndASealedScopeIsReadOnly) {
    // Another unit registers (Fixture.Pessoas, "Pessoa") with a class of its own.
    soap::UnitScope& other = registries_.open(QStringLiteral("Outra"), fixtureRoots());
    const QString pessoas = other.ns(QStringLiteral("Fixture.Pessoas"));
    // In the fixture's unit this pair of namespace and name belongs to Pessoa2. It can be taken
    // again here because each scope keeps its own table.
    other.types().RegisterXSClass(Pessoa3::staticTypeInfo(), pessoas, QStringLiteral("Pessoa3"),
                                  QStringLiteral("Pessoa"));
    other.seal();
    EXPECT_EQ(registries_.find(QStringLiteral("Outra"))->types().find(pessoas, QStringLiteral("Pessoa")),
              &Pessoa3::staticTypeInfo());
    EXPECT_EQ(scope().types().find(pessoas, QStringLiteral("Pessoa")), &Pessoa2::staticTypeInfo());
    // Within one unit the same name is refused.
    soap::UnitScope& clash = registries_.open(QStringLiteral("Conflito"), fixtureRoots());
    // The first claim on the pair succeeds and stands outside the check; only the second class
    // under the same pair is refused. The namespace text can be reused because both scopes were
    // opened with the same roots.
    clash.types().RegisterXSClass(Pessoa2::staticTypeInfo(), pessoas, QStringLiteral("Pessoa2"),
                                  QStringLiteral("Pessoa"));
    EXPECT_THROW(clash.types().RegisterXSClass(Pessoa3::staticTypeInfo(), pessoas, QStringLiteral("Pessoa3"),
                                               QStringLiteral("Pessoa")),
                 soap::RegistrationError);
    // Sealed: no more calls, no second registration of the unit.
    EXPECT_THROW(const_cast<soap::UnitScope&>(scope()).types().RegisterXSInfo(
                     TipoVeiculoTypeInfo(), QStringLiteral("urn:x"), QStringLiteral("TipoVeiculo"), QString()),
                 soap::RegistrationError);
    EXPECT_THROW(RegisterWSFrota(registries_, fixtureRoots()), soap::RegistrationError);
    // The library's registries: registered once, later calls do nothing.
    RegisterWSFrota(fixtureRoots());
    RegisterWSFrota(fixtureRoots());
    // The second call must leave no trace: had it registered again, the library's scope would list
    // more calls than the fixture's.
    EXPECT_EQ(WSFrotaScope().calls(), scope().calls());
}

TEST_F(SoapRegistration, ASealMissingATypeIsRefused) {
    soap::UnitScope& partial = registries_.open(QStringLiteral("Parcial"), fixtureRoots());
    // Pessoa2 is registered without the enumeration type that its property Unidade uses. This call
    // itself passes; whether the types a class refers to are present is checked when the scope is
    // sealed.
    partial.types().RegisterXSClass(Pessoa2::staticTypeInfo(), partial.ns(QStringLiteral("Fixture.Pessoas")),
                                    QStringLiteral("Pessoa2"), QStringLiteral("Pessoa"));
    try {
        partial.seal();
        FAIL() << "sealed without UnidadeMedida2";
    } catch (const soap::RegistrationError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Unit Parcial: Pessoa2.Unidade uses UnidadeMedida2, which is not registered"));
    }
}

// One row of the table below: set fills a fresh vehicle, members is the exact text it must be
// written as, and given is asked about the vehicle read back from that text, not about the
// original.
struct KindCase {
    const char* label;
    std::function<void(Veiculo2&)> set;
    const char* members;
    std::function<bool(const Veiculo2&)> given;
};

TEST_F(SoapMessages, EveryKindNeverSetSetToDefaultSetAndSetToNoneIsWrittenExactlyAndReadBack) {
    // The rows separate absent, default and none, because they are written differently: Eixos
    // never set gives no element, Eixos set to 0 gives an element holding 0, and Capacidade set to
    // null gives a nil element. Some values sit at an edge: 9007199254740993 is 2^53 + 1, which a
    // double would round, and -2147483648 is the smallest 32-bit int. Foto passes its length of 3
    // explicitly because its first byte is zero and would otherwise end the text.
    const KindCase cases[] = {
        {"never set", [](Veiculo2&) {}, "",
         [](const Veiculo2& v) { return !v.Ativo_Specified() && !v.Placa_Specified(); }},
        {"boolean default", [](Veiculo2& v) { v.SetAtivo(false); }, "<{F}:Ativo>false</{F}:Ativo>",
         [](const Veiculo2& v) { return v.Ativo_Specified() && !v.Ativo(); }},
        {"boolean", [](Veiculo2& v) { v.SetAtivo(true); }, "<{F}:Ativo>true</{F}:Ativo>",
         [](const Veiculo2& v) { return v.Ativo(); }},
        {"decimal", [](Veiculo2& v) { v.SetCapacidade(std::make_unique<soap::Decimal>("00012.50")); },
         "<{F}:Capacidade>00012.50</{F}:Capacidade>",
         [](const Veiculo2& v) { return v.Capacidade()->text() == QStringLiteral("00012.50"); }},
        {"decimal none", [](Veiculo2& v) { v.SetCapacidade(nullptr); }, "<{F}:Capacidade xsi:nil=\"true\"/>",
         [](const Veiculo2& v) { return v.Capacidade_Specified() && !v.Capacidade(); }},
        {"object", [](Veiculo2& v) { v.SetDono(person(QStringLiteral("Ana"))); },
         "<{F}:Dono><{S}:Nome>Ana</{S}:Nome></{F}:Dono>", [](const Veiculo2& v) { return v.Dono()->Nome_Specified(); }},
        {"object default", [](Veiculo2& v) { v.SetDono(std::make_unique<Pessoa2>()); }, "<{F}:Dono/>",
         [](const Veiculo2& v) { return v.Dono() && !v.Dono()->Nome_Specified(); }},
        {"object none", [](Veiculo2& v) { v.SetDono(nullptr); }, "<{F}:Dono xsi:nil=\"true\"/>",
         [](const Veiculo2& v) { return v.Dono_Specified() && !v.Dono(); }},
        {"enumeration in another namespace",
         [](Veiculo2& v) {
             // The unit is set on a person inside the vehicle, so this case crosses two
             // namespaces: Dono is an element of {F}, the Unidade within it one of {S}.
             auto p = std::make_unique<Pessoa2>();
             p->SetUnidade(UnidadeMedida2::Metro);
             v.SetDono(std::move(p));
         },
         "<{F}:Dono><{S}:Unidade>Metro</{S}:Unidade></{F}:Dono>",
         [](const Veiculo2& v) { return v.Dono()->Unidade() == UnidadeMedida2::Metro; }},
        {"int default", [](Veiculo2& v) { v.SetEixos(0); }, "<{F}:Eixos>0</{F}:Eixos>",
         [](const Veiculo2& v) { return v.Eixos_Specified(); }},
        {"int", [](Veiculo2& v) { v.SetEixos(-2147483647 - 1); }, "<{F}:Eixos>-2147483648</{F}:Eixos>",
         [](const Veiculo2& v) { return v.Eixos() == -2147483647 - 1; }},
        {"anyType", [](Veiculo2& v) { v.SetExtra(soap::Variant(std::int32_t(7))); },
         "<{F}:Extra xsi:type=\"xs:int\">7</{F}:Extra>",
         [](const Veiculo2& v) { return v.Extra() == soap::Variant(std::int32_t(7)); }},
        {"anyType none", [](Veiculo2& v) { v.SetExtra(soap::Variant()); }, "<{F}:Extra xsi:nil=\"true\"/>",
         [](const Veiculo2& v) { return v.Extra_Specified() && v.Extra().isNull(); }},
        {"dateTime",
         [](Veiculo2& v) { v.SetFabricacao(std::make_unique<soap::DateTime>("2024-02-29T13:05:00.5-03:00")); },
         "<{F}:Fabricacao>2024-02-29T13:05:00.5-03:00</{F}:Fabricacao>",
         [](const Veiculo2& v) { return v.Fabricacao()->text() == QStringLiteral("2024-02-29T13:05:00.5-03:00"); }},
        {"base64", [](Veiculo2& v) { v.SetFoto(QByteArray("\x00\x01\xff", 3)); }, "<{F}:Foto>AAH/</{F}:Foto>",
         [](const Veiculo2& v) { return v.Foto() == QByteArray("\x00\x01\xff", 3); }},
        {"base64 empty", [](Veiculo2& v) { v.SetFoto(QByteArray()); }, "<{F}:Foto></{F}:Foto>",
         [](const Veiculo2& v) { return v.Foto_Specified() && v.Foto().isEmpty(); }},
        {"object array with a hole and a shared XML name",
         [](Veiculo2& v) {
             auto p = std::make_unique<Pessoa3>();
             p->SetDocumento(QStringLiteral("1"));
             // The null item is kept by passing true and is written as a nil element, so the array
             // comes back with both positions. Its type is spelled out because a bare nullptr
             // would not let the template deduce T.
             v.SetMotoristas(items(std::move(p), std::unique_ptr<Pessoa3>(), true));
         },
         "<{F}:Motoristas><{F}:Pessoa><{F}:Documento>1</{F}:Documento></{F}:Pessoa>"
         "<{F}:Pessoa xsi:nil=\"true\"/></{F}:Motoristas>",
         [](const Veiculo2& v) { return v.Motoristas().size() == 2 && !v.Motoristas()[1]; }},
        {"text default", [](Veiculo2& v) { v.SetPlaca(QString()); }, "<{F}:Placa></{F}:Placa>",
         [](const Veiculo2& v) { return v.Placa_Specified() && v.Placa().isEmpty(); }},
        {"text with markup and accents", [](Veiculo2& v) { v.SetPlaca(QStringLiteral("<Ação & \"1\">")); },
         "<{F}:Placa>&lt;Ação &amp; &quot;1&quot;&gt;</{F}:Placa>",
         [](const Veiculo2& v) { return v.Placa() == QStringLiteral("<Ação & \"1\">"); }},
        {"recursion",
         [](Veiculo2& v) {
             auto reboque = std::make_unique<Veiculo2>();
             reboque->SetEixos(2);
             v.SetReboques(items(std::move(reboque)));
         },
         "<{F}:Reboques><{F}:Veiculo><{F}:Eixos>2</{F}:Eixos></{F}:Veiculo></{F}:Reboques>",
         [](const Veiculo2& v) { return v.Reboques()[0]->Eixos() == 2; }},
        {"object array none", [](Veiculo2& v) { v.SetReboques({}); }, "<{F}:Reboques/>",
         [](const Veiculo2& v) { return v.Reboques_Specified() && v.Reboques().empty(); }},
        {"long", [](Veiculo2& v) { v.SetRenavam(9007199254740993); }, "<{F}:Renavam>9007199254740993</{F}:Renavam>",
         [](const Veiculo2& v) { return v.Renavam() == 9007199254740993; }},
        {"text array",
         [](Veiculo2& v) {
             // An empty text is still an item: two strings go out as two elements, the second
             // empty but not nil, and two come back.
             v.SetTags({QStringLiteral("a"), QString()});
         },
         "<{F}:Tags><{A}:string>a</{A}:string><{A}:string></{A}:string></{F}:Tags>",
         [](const Veiculo2& v) { return v.Tags().size() == 2; }},
        {"double shortest", [](Veiculo2& v) { v.SetTara(0.1); }, "<{F}:Tara>0.1</{F}:Tara>",
         [](const Veiculo2& v) { return v.Tara() == 0.1; }},
        {"double large", [](Veiculo2& v) { v.SetTara(1e300); }, "<{F}:Tara>1e+300</{F}:Tara>",
         [](const Veiculo2& v) { return v.Tara() == 1e300; }},
        {"enumeration default", [](Veiculo2& v) { v.SetTipo(TipoVeiculo::Tracao); }, "<{F}:Tipo>Tracao</{F}:Tipo>",
         [](const Veiculo2& v) { return v.Tipo_Specified() && v.Tipo() == TipoVeiculo::Tracao; }},
        {"enumeration with an accent", [](Veiculo2& v) { v.SetTipo(TipoVeiculo::Poupanca); },
         "<{F}:Tipo>Poupança</{F}:Tipo>", [](const Veiculo2& v) { return v.Tipo() == TipoVeiculo::Poupanca; }},
        {"enumeration array", [](Veiculo2& v) { v.SetTipos({TipoVeiculo::A_Pagar}); },
         "<{F}:Tipos><{E}:TipoVeiculo>A_Pagar</{E}:TipoVeiculo></{F}:Tipos>",
         [](const Veiculo2& v) { return v.Tipos() == ArrayOfTipoVeiculo{TipoVeiculo::A_Pagar}; }},
        {"anyType array",
         [](Veiculo2& v) {
             // Each Variant carries its own type, so the items of one array can differ: the
             // boolean and the decimal name theirs in xsi:type, and the null one is written as
             // nil.
             v.SetValores({soap::Variant(true), soap::Variant::decimal("1.5"), soap::Variant()});
         },
         "<{F}:Valores><{A}:anyType xsi:type=\"xs:boolean\">true</{A}:anyType><{A}:anyType "
         "xsi:type=\"xs:decimal\">1.5</{A}:anyType><{A}:anyType xsi:nil=\"true\"/></{F}:Valores>",
         [](const Veiculo2& v) { return v.Valores().size() == 3 && v.Valores()[2].isNull(); }},
        {"lower-case name last", [](Veiculo2& v) { v.SetcodigoInterno(QStringLiteral("x")); },
         "<{F}:codigoInterno>x</{F}:codigoInterno>", [](const Veiculo2& v) { return v.codigoInterno_Specified(); }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new vehicle for each row, so that no value or given-flag of an earlier row can show up
        // in the members.
        Veiculo2 vehicle;
        c.set(vehicle);
        const QString members = membersOf(*this, request(0, {soap::argument(&vehicle)}));
        EXPECT_EQ(members, xml(QString::fromUtf8(c.members)));
        // The text just written becomes the content of Objeto in a reply, so the reader is tested
        // on the writer's real output and not on a second copy of the expected text.
        const auto reply = readVehicleReply(members);
        ASSERT_TRUE(reply && reply->Objeto());
        EXPECT_TRUE(c.given(*reply->Objeto()));
        // Read back, it writes the same: the same values under the same flags.
        EXPECT_EQ(membersOf(*this, request(0, {soap::argument(reply->Objeto())})), members);
    }
}

TEST_F(SoapMessages, RequiredPropertiesAreAlwaysWrittenInTheirOwnOrder) {
    // Nothing is set, yet three elements appear: Numero as an empty text, Quantidade as 0 and
    // Navio as nil. Agentes is not required and stays absent until it is set, and then it is
    // written last although it is set before Numero.
    Reserva2 reserva;
    EXPECT_EQ(bodyOf(request(4, {soap::argument(&reserva)})),
              xml("<{P}:SalvarReserva><{P}:reserva><{F}:Numero></{F}:Numero><{F}:Quantidade>0</{F}:Quantidade>"
                  "<{F}:Navio xsi:nil=\"true\"/></{P}:reserva></{P}:SalvarReserva>"));
    reserva.SetAgentes(items(person(QStringLiteral("B"))));
    reserva.SetNumero(QStringLiteral("N1"));
    EXPECT_EQ(bodyOf(request(4, {soap::argument(&reserva)})),
              xml("<{P}:SalvarReserva><{P}:reserva><{F}:Numero>N1</{F}:Numero><{F}:Quantidade>0</{F}:Quantidade>"
                  "<{F}:Navio xsi:nil=\"true\"/><{F}:Agentes><{S}:Pessoa><{S}:Nome>B</{S}:Nome></{S}:Pessoa>"
                  "</{F}:Agentes></{P}:reserva></{P}:SalvarReserva>"));
}

TEST_F(SoapMessages, ATypeClassAndItsElementClassWriteAlike) {
    Veiculo2 typeClass;
    Veiculo element;
    // Both objects are reached through Veiculo2 pointers, since the list needs a single element
    // type; the element class inherits the setters of the type class.
    for (Veiculo2* v : {&typeClass, static_cast<Veiculo2*>(&element)}) {
        v->SetPlaca(QStringLiteral("P"));
        v->SetDono(person(QStringLiteral("D")));
    }
    EXPECT_EQ(bodyOf(request(0, {soap::argument(&typeClass)})), bodyOf(request(0, {soap::argument(&element)})));
    EXPECT_EQ(&element.typeInfo(), &Veiculo::staticTypeInfo());
}

TEST_F(SoapRequests, ActionBodyParametersAndTheirNamespaces) {
    // The null pointer is cast so that argument() knows which class it stands for. The parameter
    // veiculo is registered nillable, which is why a missing object is written as nil here, while
    // the same is refused for reserva in the test of the writer's refusals.
    const soap::Request save = request(0, {soap::argument(static_cast<const Veiculo2*>(nullptr))});
    EXPECT_EQ(save.soapAction, QStringLiteral("http://tempuri.org/IFrota/SalvarVeiculo"));
    EXPECT_TRUE(save.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "));
    EXPECT_EQ(bodyOf(save), xml("<{P}:SalvarVeiculo><{P}:veiculo xsi:nil=\"true\"/></{P}:SalvarVeiculo>"));
    // Every namespace is declared once, on the envelope.
    const QString text = QString::fromUtf8(save.body);
    // Counts the declarations in the whole message and in the part before the body; equal counts
    // mean that the body declares none.
    EXPECT_EQ(text.count(QStringLiteral("xmlns:")),
              text.left(text.indexOf(QStringLiteral("<soap:Body>"))).count(QStringLiteral("xmlns:")));
    EXPECT_EQ(text.count(QStringLiteral("=\"http://schemas.datacontract.org/2004/07/Fixture.Frota\"")), 1);

    const soap::Decimal capacidade(QStringLiteral("3.10"));
    const QString placa = QStringLiteral("ABC");
    const std::int32_t eixos = 3;
    const TipoVeiculo tipo = TipoVeiculo::Reboque;
    const soap::Request find =
        request(1, {soap::argument(placa), soap::argument(eixos), soap::argument(tipo), soap::argument(&capacidade)});
    EXPECT_EQ(find.soapAction, QStringLiteral("http://tempuri.org/IFrota/BuscarVeiculo"));
    EXPECT_EQ(bodyOf(find),
              xml("<{P}:BuscarVeiculo><{P}:placa>ABC</{P}:placa><{P}:eixos>3</{P}:eixos>"
                  "<{P}:tipo>Reboque</{P}:tipo><{P}:capacidade>3.10</{P}:capacidade></{P}:BuscarVeiculo>"));

    EXPECT_EQ(bodyOf(request(2, {})), xml("<{P}:ListarVeiculos/>"));

    // Arrays as parameters: the wrapper in the port's namespace, the items in the registered one.
    const ArrayOfint protocolos{1, 2};
    ArrayOfVeiculo veiculos;
    veiculos.push_back(std::make_unique<Veiculo2>());
    veiculos[0]->SetEixos(4);
    EXPECT_EQ(bodyOf(request(3, {soap::argument(protocolos), soap::argument(veiculos)})),
              xml("<{P}:AgruparVeiculos><{P}:protocolos><{A}:int>1</{A}:int><{A}:int>2</{A}:int></{P}:protocolos>"
                  "<{P}:veiculos><{F}:Veiculo><{F}:Eixos>4</{F}:Eixos></{F}:Veiculo></{P}:veiculos>"
                  "</{P}:AgruparVeiculos>"));
}

TEST_F(SoapRequests, RefusalsOfTheWriter) {
    // Sends one request that must be refused and compares the message in full. A request that is
    // written after all is recorded as a failure without leaving the test, so the later refusals
    // still run.
    const auto refused = [&](std::size_t op, std::initializer_list<soap::Argument> args, const QString& message) {
        try {
            request(op, args);
            ADD_FAILURE() << "written: " << message.toStdString();
        } catch (const soap::WriteError& e) {
            EXPECT_EQ(e.message(), message);
        }
    };
    // A parameter holding no object is nil only when registered nillable.
    refused(4, {soap::argument(static_cast<const Reserva2*>(nullptr))},
            QStringLiteral("Parameter reserva holds no object and is not nillable"));
    const QString placa;
    const std::int32_t eixos = 0;
    const TipoVeiculo tipo{};
    // The first three arguments are an empty text, a zero and a default enumeration value, which
    // can all be written, so the missing capacidade is the one reason to refuse.
    refused(1,
            {soap::argument(placa), soap::argument(eixos), soap::argument(tipo),
             soap::argument(static_cast<const soap::Decimal*>(nullptr))},
            QStringLiteral("Parameter capacidade holds no value and is not nillable"));
    // Characters XML cannot carry.
    Veiculo2 v;
    v.SetPlaca(QStringLiteral("A\x01"));
    refused(0, {soap::argument(&v)}, QStringLiteral("The text of Placa holds a character XML cannot carry"));
    v.SetPlaca(QString(QChar(0xD800)));
    refused(0, {soap::argument(&v)}, QStringLiteral("The text of Placa holds a character XML cannot carry"));
    v.SetPlaca(QString());
    // The message names string, the element of the array's item, and not the property Tags that
    // holds the array.
    v.SetTags({QString(QChar(0xFFFF))});
    refused(0, {soap::argument(&v)}, QStringLiteral("The text of string holds a character XML cannot carry"));
    v.SetTags({});
    v.SetTipo(static_cast<TipoVeiculo>(9));
    refused(0, {soap::argument(&v)}, QStringLiteral("Tipo holds 9, which is no value of its enumeration"));
    // Argument count.
    refused(2, {soap::argument(&v)}, QStringLiteral("ListarVeiculos takes 0 arguments, not 1"));
}

// Records the objects in the order they are freed.
std::vector<const soap::Remotable*>* freedOrder = nullptr;
// Called while an object is being freed, so it keeps just the address and does not look inside.
// When freedOrder is null nothing is recorded.
void recordFreed(const soap::Remotable* object, void*) {
    if (freedOrder) freedOrder->push_back(object);
}

TEST_F(SoapOwnership, ArraysThenObjectsEachInOrderThenTheOwner) {
    std::vector<const soap::Remotable*> freed;
    auto v = std::make_unique<Veiculo2>();
    std::vector<const soap::Remotable*> expected;
    ArrayOfVeiculo reboques;
    for (int i = 0; i < 3; ++i) reboques.push_back(std::make_unique<Veiculo2>());
    auto trailerOwner = std::make_unique<Pessoa2>();
    const soap::Remotable* trailerOwnerAddress = trailerOwner.get();
    reboques[1]->SetDono(std::move(trailerOwner));
    // Arrays in property order: Motoristas, then Reboques (each item after what it owns).
    auto motorista = std::make_unique<Pessoa3>();
    // Has to be filled before the moves below empty these pointers. The person inside the second
    // trailer stands before that trailer, because an object frees what it owns before it is
    // reported itself.
    expected = {motorista.get(), reboques[0].get(), trailerOwnerAddress, reboques[1].get(), reboques[2].get()};
    // Reboques is set before Motoristas, and further down Fabricacao before Dono and Capacidade.
    // That is the reverse of the expected order, so an implementation that frees in the order of
    // the setter calls would fail.
    v->SetReboques(std::move(reboques));
    v->SetMotoristas(items(std::move(motorista)));
    // Objects in property order: Capacidade, Dono, Fabricacao.
    auto capacidade = std::make_unique<soap::Decimal>(QStringLiteral("1"));
    auto dono = std::make_unique<Pessoa2>();
    auto fabricacao = std::make_unique<soap::DateTime>(QStringLiteral("2020-01-01T00:00:00Z"));
    expected.insert(expected.end(), {capacidade.get(), dono.get(), fabricacao.get(), v.get()});
    v->SetFabricacao(std::move(fabricacao));
    v->SetDono(std::move(dono));
    v->SetCapacidade(std::move(capacidade));
    // Nine objects are alive: the vehicle, three trailers, the person in one of them, the
    // motorista, and the decimal, the person and the date-time of the vehicle, so 1 + 3 + 1 + 1 +
    // 3.
    EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_ + 9);

    // The probe is installed just around the reset, so objects freed earlier or later cannot enter
    // the list. Both pointers are cleared again because freedOrder refers to a local vector that
    // ends with this test.
    freedOrder = &freed;
    soap::Remotable::setDestroyProbe(&recordFreed, nullptr);
    v.reset();
    soap::Remotable::setDestroyProbe(nullptr, nullptr);
    freedOrder = nullptr;
    EXPECT_EQ(freed, expected);
}

TEST_F(SoapOwnership, SettersHandBackWhatTheyReplaceAndRefuseTheObjectItself) {
    auto v = std::make_unique<Veiculo2>();
    auto first = person(QStringLiteral("1"));
    const Pessoa2* firstAddress = first.get();
    EXPECT_EQ(v->SetDono(std::move(first)), nullptr);
    const auto old = v->SetDono(person(QStringLiteral("2")));
    EXPECT_EQ(old.get(), firstAddress);
    EXPECT_EQ(v->Dono()->Nome(), QStringLiteral("2"));

    const ArrayOfVeiculo previous = v->SetReboques(items(std::make_unique<Veiculo2>()));
    EXPECT_TRUE(previous.empty());
    const ArrayOfVeiculo replaced = v->SetReboques({});
    EXPECT_EQ(replaced.size(), 1u);

    // The object itself: refused, and its real owner keeps it.
    EXPECT_THROW(v->SetReboques(items(std::unique_ptr<Veiculo2>(v.get()))), soap::ValueError);
    EXPECT_TRUE(v->Reboques().empty());
    RetornoOfVeiculo2 reply;
    // A reply is not a vehicle; the cast merely hands the setter a pointer with the reply's own
    // address. The refusal must leave that pointer undeleted, since the reply lives on the stack.
    EXPECT_THROW(reply.SetObjeto(std::unique_ptr<Veiculo2>(reinterpret_cast<Veiculo2*>(&reply))), soap::ValueError);
}

TEST_F(SoapOwnership, TheWriterStopsAtItsNestingLimitSoACycleCannotCrashIt) {
    auto a = std::make_unique<Veiculo2>();
    auto b = std::make_unique<Veiculo2>();
    Veiculo2* bAddress = b.get();
    a->SetReboques(items(std::move(b)));
    bAddress->SetReboques(items(std::unique_ptr<Veiculo2>(a.get())));  // a cycle, by force
    // a contains b, which contains a again, so following the objects would never end; the nesting
    // limit turns the endless descent into an error.
    EXPECT_THROW(request(0, {soap::argument(a.get())}), soap::WriteError);
    // While the cycle stands, a has two owners: the variable and the array in b. The array is
    // taken out and its pointer released without freeing, so that a is destroyed once, by the
    // variable.
    for (auto& item : bAddress->SetReboques({})) (void)item.release();  // break it again

    // A deep chain within the limit is written, past it refused.
    auto top = std::make_unique<Veiculo2>();
    Veiculo2* at = top.get();
    // Each step hangs one vehicle under the last and adds two nested elements, Reboques and
    // Veiculo. Thirty steps give 60 levels below the first vehicle, which is within the limit of
    // 200 and past the limit of 40.
    for (int i = 0; i < 30; ++i) {
        at->SetReboques(items(std::make_unique<Veiculo2>()));
        at = at->Reboques()[0].get();
    }
    soap::Limits limits;
    limits.maxDepth = 200;
    EXPECT_NO_THROW(request(0, {soap::argument(top.get())}, limits));
    limits.maxDepth = 40;
    EXPECT_THROW(request(0, {soap::argument(top.get())}, limits), soap::WriteError);
}

}  // namespace
}  // namespace soapfixture
