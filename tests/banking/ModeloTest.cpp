// The collection data model: defaults, copying, the owning slip list and the bank code.
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace banking;

TEST(Titulo, StartsWithTheCollectionDefaults) {
    TqzTitulo t;
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    // A new slip has no due date, which is a state of its own and not some default day;
    // FatorVencimento gives 0000 for such a date.
    EXPECT_FALSE(t.DataVencimento.Definida());
    EXPECT_EQ(t.ValorDocumento, Currency());
    TqzCobranca c;
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_TRUE(c.Titulos().Empty());
}

// The text is trimmed, filled with zeros on the left to three digits, or cut to its last three:
// 12345 becomes 345. A code of zeros counts as no bank and is stored as empty, so callers can test
// for isEmpty.
TEST(Banco, CodigoIsFittedToThreeDigits) {
    TqzBanco b;
    b.SetCodigo(QStringLiteral("1"));
    EXPECT_EQ(b.Codigo(), QStringLiteral("001"));
    b.SetCodigo(QStringLiteral(" 41 "));
    EXPECT_EQ(b.Codigo(), QStringLiteral("041"));
    b.SetCodigo(QStringLiteral("12345"));
    EXPECT_EQ(b.Codigo(), QStringLiteral("345"));
    // The object still holds 345 here, so a rejected code must clear the old one and not leave it
    // in place.
    b.SetCodigo(QStringLiteral("000"));
    EXPECT_TRUE(b.Codigo().isEmpty());
    b.SetCodigo(QStringLiteral("0"));
    EXPECT_TRUE(b.Codigo().isEmpty());
}

TEST(Banco, DigitoIsModulo11OfTheCode) {
    TqzBanco b;
    EXPECT_TRUE(b.Digito().isEmpty());
    // With weights 2, 3, 4 from the right, 237 gives 14 + 9 + 8 = 31, remainder 9, digit 2. For
    // 104 the sum 12 leaves 1, and the resulting 10 is written as 0, whereas the barcode's general
    // digit turns 10 into 1.
    for (const auto& [codigo, digito] : {std::pair{"001", "9"}, {"237", "2"}, {"341", "7"}, {"104", "0"}}) {
        b.SetCodigo(QString::fromLatin1(codigo));
        EXPECT_EQ(b.Digito(), QString::fromLatin1(digito)) << codigo;
    }
}

TEST(TituloList, AddStoresAnIndependentFullCopy) {
    TqzTitulo original;
    original.NossoNumero = QStringLiteral("123");
    original.DataJuliana = QStringLiteral("0435");
    original.Cedente.CodigoEmpresaBanco = QStringLiteral("77");
    original.Cedente.ContaBancaria.BancoCorrespondente = QStringLiteral("422");
    original.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    original.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
    original.Instrucoes << QStringLiteral("linha 1");

    TqzTituloList lista;
    // Add takes a copy and returns its index. The original is changed right afterwards, so a list
    // that kept a reference would show 999 and no instructions.
    EXPECT_EQ(lista.Add(original), 0);
    original.NossoNumero = QStringLiteral("999");
    original.Instrucoes.clear();

    const TqzTitulo& copia = lista[0];
    EXPECT_NE(&copia, &original);
    EXPECT_EQ(copia.NossoNumero, QStringLiteral("123"));
    EXPECT_EQ(copia.Instrucoes, QStringList{QStringLiteral("linha 1")});
    // These fields lie in the slip, in Cedente, in its account and in the bank within that, so a
    // copy that skipped a level would fail here.
    EXPECT_EQ(copia.DataJuliana, QStringLiteral("0435"));
    EXPECT_EQ(copia.Cedente.CodigoEmpresaBanco, QStringLiteral("77"));
    EXPECT_EQ(copia.Cedente.ContaBancaria.BancoCorrespondente, QStringLiteral("422"));
    EXPECT_EQ(copia.Cedente.ContaBancaria.ImprimirDigitoBoleto, 1);
    EXPECT_EQ(copia.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("341"));
}

// Adds nothing but a distinct type, so that searches by class can tell it from its base.
struct TituloEspecial : TqzTitulo {};

TEST(TituloList, OwnsInsertedSlipsAndFindsThemByIdentityAndClass) {
    TqzTituloList lista;
    lista.Add(TqzTitulo());
    auto especial = std::make_unique<TituloEspecial>();
    // Taken before the move, since the unique_ptr is empty afterwards; the list owns the slip from
    // Insert on.
    TituloEspecial* ponteiro = especial.get();
    lista.Insert(0, std::move(especial));
    EXPECT_EQ(&lista[0], ponteiro);
    EXPECT_EQ(lista.IndexOf(ponteiro), 0);
    EXPECT_EQ(lista.FindInstanceOf<TituloEspecial>(true, 0), 0);
    // With true the class must match exactly, so the TituloEspecial at 0 is passed over and the
    // plain slip, pushed to 1 by Insert, is found. With false a derived slip counts too, and the
    // search stops at 0.
    EXPECT_EQ(lista.FindInstanceOf<TqzTitulo>(true, 0), 1);
    EXPECT_EQ(lista.FindInstanceOf<TqzTitulo>(false, 0), 0);
    // Starting at Count leaves nothing to search and gives -1, not an error.
    EXPECT_EQ(lista.FindInstanceOf<TqzTitulo>(false, lista.Count()), -1);
    // Remove returns the index the slip had. From here on ponteiro serves just as an address to
    // compare.
    EXPECT_EQ(lista.Remove(ponteiro), 0);
    EXPECT_EQ(lista.IndexOf(ponteiro), -1);
    EXPECT_EQ(lista.Count(), 1);
    // With one slip left, 0 is the sole valid index; both neighbours must throw.
    EXPECT_THROW(lista.GetItem(1), EListError);
    EXPECT_THROW(lista.GetItem(-1), EListError);
}

TEST(Titulo, ModuloHsbcSumsDecimalTexts) {
    // Fixes the decimal point, so that "2.5" is read and "6.5" written alike on machines with a
    // comma locale. The setting applies to the whole process.
    QLocale::setDefault(QLocale::c());
    TqzTitulo t;
    EXPECT_EQ(t.ModuloHsbc(QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("3")), QStringLiteral("6.5"));
    EXPECT_THROW(t.ModuloHsbc(QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("3")), EConvertError);
}
