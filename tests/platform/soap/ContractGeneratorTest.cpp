// The generator's checks: each broken description stops with a message naming
// the unit, the class and the property.
#include "platform/soap/contractgen/Description.h"
#include "platform/soap/contractgen/Emit.h"

#include <gtest/gtest.h>

#include <QString>

namespace contractgen {
namespace {

// A small valid unit; each case replaces one piece of it.
QByteArray unitWith(const QString& types, const QString& port = QString()) {
    // Builds the JSON text of a unit named U. A port text must bring its own trailing comma
    // because it is placed right before "types"; the empty default still leaves valid JSON. The
    // two-argument arg() fills both places in one pass, so percent signs inside the port text are
    // not taken for further placeholders.
    return QStringLiteral("{\"unit\": \"U\", %1 \"types\": [%2]}").arg(port, types).toUtf8();
}

// The usual starting point: type class Pessoa2 for the XML name Pessoa. It has no comma at either
// end, so types appended to it begin with one and types put before it end with one.
const QString pessoa = QStringLiteral(
    "{\"class\": \"Pessoa2\", \"xml\": \"Pessoa\", \"ns\": \"A.B\", \"properties\": [[\"Nome\", \"string\", "
    "\"optional nillable\"]]}");

// One faulty unit and the exact complaint it must cause. The types and port texts go straight into
// unitWith and follow its comma rules.
struct BrokenDescription {
    // Shown in the failure output to tell which entry of the table went wrong.
    const char* label;
    QString types;
    QString port;
    // The complete text of the error, not a fragment, so rewording a message in the parser means
    // changing it here as well.
    const char* message;
};

// The names in a description follow fixed rules. A type class is its XML name plus a digit, so
// Carga for Carga is refused where Pessoa2 for Pessoa is accepted; the element class takes the
// plain XML name and must come after its type class. Properties stand in code-point order, which
// puts B (66) before b (98). An array's item name is the XML name of its element type, Pessoa and
// not Pessoa2.
TEST(ContractGenerator, BrokenDescriptionsStopNamingUnitClassAndProperty) {
    // Some entries are about generated C++ names rather than the JSON itself. A property P also
    // claims SetP, so a property called SetP collides with it, and a property may not share its
    // class's name. Enumeration values lose their accents, which makes Poupança and Poupanca the
    // same identifier. Ownership marks must agree with the kind: decimal holds objects and needs
    // the mark, string must not carry it. In-out parameters are refused here because the port is a
    // document port and not an rpc one.
    const BrokenDescription cases[] = {
        {"unknown type",
         pessoa + QStringLiteral(",{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                                 "[[\"P\", \"Pessoa9\", \"optional\"]]}"),
         {},
         "Unit U, class C2, property P: unknown type Pessoa9"},
        {"item name",
         pessoa + QStringLiteral(",{\"array\": \"ArrayOfPessoa\", \"ns\": \"A\", \"of\": \"Pessoa2\"},"
                                 "{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                                 "[[\"P\", \"ArrayOfPessoa\", \"optional owned\", \"Pessoa2\"]]}"),
         {},
         "Unit U, class C2, property P: item name \"Pessoa2\" is not the XML name \"Pessoa\" of ArrayOfPessoa's "
         "element "
         "type"},
        {"missing item name",
         QStringLiteral("{\"array\": \"ArrayOfint\", \"ns\": \"arrays\", \"of\": \"int\"},"
                        "{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                        "[[\"P\", \"ArrayOfint\", \"optional\"]]}"),
         {},
         "Unit U, class C2, property P: an array property needs its item name"},
        {"order",
         QStringLiteral("{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                        "[[\"b\", \"int\", \"optional\"], [\"B\", \"int\", \"optional\"]]}"),
         {},
         "Unit U, class C2, property B: properties out of code-point order: B comes after b"},
        {"type class name",
         QStringLiteral("{\"class\": \"Carga\", \"xml\": \"Carga\", \"ns\": \"A\", \"properties\": []}"),
         {},
         "Unit U, class Carga: a type class is named its XML name \"Carga\" followed by a digit"},
        {"owned on a text",
         QStringLiteral("{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                        "[[\"P\", \"string\", \"optional owned\"]]}"),
         {},
         "Unit U, class C2, property P: the owned mark contradicts the kind of string"},
        {"object not owned",
         QStringLiteral("{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                        "[[\"P\", \"decimal\", \"optional\"]]}"),
         {},
         "Unit U, class C2, property P: decimal holds objects and must be marked owned"},
        {"clashing members",
         QStringLiteral("{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                        "[[\"P\", \"int\", \"optional\"], [\"SetP\", \"int\", \"optional\"]]}"),
         {},
         "Unit U, class C2, property SetP: clashing C++ names: SetP"},
        {"property named like its class",
         QStringLiteral("{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", "
                        "\"properties\": [[\"C2\", \"int\", \"optional\"]]}"),
         {},
         "Unit U, class C2, property C2: clashing C++ names: C2"},
        {"keyword",
         QStringLiteral("{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                        "[[\"new\", \"int\", \"optional\"]]}"),
         {},
         "Unit U, class C2, property new: new is a C++ keyword"},
        {"types of one name",
         pessoa + QStringLiteral(",{\"enum\": \"Pessoa2\", \"ns\": \"A\", \"values\": [\"a\"]}"),
         {},
         "Unit U, enumeration Pessoa2: clashing C++ names: Pessoa2 is declared twice"},
        {"enumeration values folding alike",
         QStringLiteral("{\"enum\": \"E\", \"ns\": \"A\", \"values\": [\"Poupança\", \"Poupanca\"]}"),
         {},
         "Unit U, enumeration E: clashing C++ names: value \"Poupanca\" becomes Poupanca twice"},
        {"element before its type class",
         QStringLiteral("{\"element\": \"Pessoa\", \"of\": \"Pessoa2\"},") + pessoa,
         {},
         "Unit U, class Pessoa: element class of Pessoa2, which is no type class declared before it"},
        {"element class name",
         pessoa + QStringLiteral(",{\"element\": \"Gente\", \"of\": \"Pessoa2\"}"),
         {},
         "Unit U, class Gente: an element class is named its XML name Pessoa, with a number where taken"},
        {"property typed with an element class",
         pessoa + QStringLiteral(",{\"element\": \"Pessoa\", \"of\": \"Pessoa2\"},{\"class\": \"C2\", \"xml\": \"C\", "
                                 "\"ns\": \"A\", \"properties\": [[\"P\", \"Pessoa\", \"optional owned\"]]}"),
         {},
         "Unit U, class C2, property P: Pessoa is an element class; properties and parameters use its type class "
         "Pessoa2"},
        {"unknown mark",
         QStringLiteral("{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                        "[[\"P\", \"int\", \"optinal\"]]}"),
         {},
         "Unit U, class C2, property P: unknown property mark \"optinal\""},
        {"parameter of an unknown type", pessoa,
         QStringLiteral(
             "\"port\": {\"name\": \"IP\", \"ns\": \"service\", \"soapAction\": [\"service\", \"%operationName%\"], "
             "\"operations\": [{\"name\": \"Op\", \"params\": [[\"x\", \"Nada2\", \"nillable\"]]}]},"),
         "Unit U, port IP, operation Op, parameter x: unknown type Nada2"},
        {"parameter item name", QStringLiteral("{\"array\": \"ArrayOfint\", \"ns\": \"arrays\", \"of\": \"int\"}"),
         QStringLiteral(
             "\"port\": {\"name\": \"IP\", \"ns\": \"service\", \"soapAction\": [\"service\", \"%operationName%\"], "
             "\"operations\": [{\"name\": \"Op\", \"params\": [[\"x\", \"ArrayOfint\", \"nillable\", \"long\"]]}]},"),
         "Unit U, port IP, operation Op, parameter x: item name \"long\" is not the XML name \"int\" of ArrayOfint's "
         "element type"},
        {"in-out parameter of a document port", pessoa,
         QStringLiteral(
             "\"port\": {\"name\": \"IP\", \"ns\": \"service\", \"soapAction\": [\"service\", \"%operationName%\"], "
             "\"operations\": [{\"name\": \"Op\", \"params\": [[\"x\", \"int\", \"inout\"]]}]},"),
         "Unit U, port IP, operation Op, parameter x: in-out and out parameters belong to rpc ports"},
        {"value over a type of the unit",
         pessoa + QStringLiteral(",{\"value\": \"Texto\", \"ns\": \"service\", \"of\": \"Pessoa2\"}"),
         {},
         "Unit U, type Texto: a value names a plain kind, not Pessoa2"},
    };
    for (const BrokenDescription& c : cases) {
        SCOPED_TRACE(c.label);
        // A try block rather than EXPECT_THROW, since the message is compared too. An exception of
        // another type is not caught here and would end the whole test instead of one case.
        try {
            parseDescription(unitWith(c.types, c.port));
            // A non-fatal failure, so the remaining cases still run after a broken description was
            // accepted.
            ADD_FAILURE() << "accepted";
        } catch (const DescriptionError& e) {
            // Both sides are decoded from UTF-8 before comparing.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
    }
    // Text that is not JSON at all ends in the same exception type, so a caller needs one handler
    // for syntax and content errors.
    EXPECT_THROW(parseDescription("{not json"), DescriptionError);
}

TEST(ContractGenerator, AValidUnitGivesItsFixedSetOfSources) {
    const Description d = parseDescription(unitWith(
        pessoa + QStringLiteral(",{\"element\": \"Pessoa\", \"of\": \"Pessoa2\"},"
                                "{\"enum\": \"E\", \"ns\": \"A\", \"values\": [\"Poupança\", \"new\", \"1a\"]}")));
    // Index 2 is the enumeration, after the type class and the element class. Its values become
    // C++ identifiers in three ways: the accent is dropped, the keyword new gets an underscore
    // behind it, and 1a gets one in front because an identifier cannot start with a digit.
    EXPECT_EQ(d.types[2]->cppValues, (QStringList{"Poupanca", "new_", "_1a"}));
    const auto files = emitSources(d, {QStringLiteral("u"), QStringLiteral("x/y"), QStringLiteral("U.json")});
    QStringList names;
    for (const auto& [name, content] : files) names << name;
    // The unit has no port, yet UPort.cpp is among the sources: the set of files does not vary
    // with the content, so a build can list them in advance. The names are expected in sorted
    // order, the order in which the map is walked.
    EXPECT_EQ(names, (QStringList{"U.h", "UPort.cpp", "URegister.cpp", "UTypes.cpp"}));
    // Accents stay in the wire texts, as UTF-8 bytes of the literal.
    EXPECT_TRUE(files.at(QStringLiteral("UTypes.cpp")).contains("\"Poupan\\303\\247a\""));
}

TEST(ContractGenerator, ArraysDeclaredLaterAndValuesWhoseTextTheInstallationSets) {
    // A class may own an array of objects that is declared after it.
    const Description d = parseDescription(
        unitWith(pessoa + QStringLiteral(",{\"class\": \"C2\", \"xml\": \"C\", \"ns\": \"A\", \"properties\": "
                                         "[[\"P\", \"ArrayOfPessoa\", \"optional owned\", \"Pessoa\"]]},"
                                         "{\"array\": \"ArrayOfPessoa\", \"ns\": \"A\", \"of\": \"Pessoa2\"},"
                                         "{\"enum\": \"E\", \"ns\": \"A\", \"values\": [\"Um\", "
                                         "{\"cpp\": \"Outro\", \"text\": \"{nome}X\"}]}")));
    // Types keep the order of the description, so index 1 is C2 even though the array it refers to
    // comes at index 2. References to arrays therefore have to be resolved after the whole list is
    // known, unlike element classes, whose type class must come first.
    EXPECT_TRUE(d.types[1]->properties[0].owned);
    // cppValues and values run in parallel, so the same index gives the identifier and its wire
    // text. A plain string such as Um supplies both, while the object form states them separately.
    EXPECT_EQ(d.types[3]->cppValues, (QStringList{"Um", "Outro"}));
    // The placeholder in braces comes through parsing unchanged; it is not replaced at this stage.
    EXPECT_EQ(d.types[3]->values, (QStringList{"Um", "{nome}X"}));
    // An identifier given explicitly is not adjusted: 1x is refused here, while the plain value 1a
    // in the test above is turned into _1a.
    EXPECT_THROW(parseDescription(unitWith(QStringLiteral(
                     "{\"enum\": \"E\", \"ns\": \"A\", \"values\": [{\"cpp\": \"1x\", \"text\": \"a\"}]}"))),
                 DescriptionError);
}

}  // namespace
}  // namespace contractgen
