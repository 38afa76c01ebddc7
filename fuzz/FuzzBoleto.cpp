// The slip computations of every bank: the first byte picks the bank, the
// rest gives the slip's fields, one per line. Check digit, free field,
// barcode, typing line and the slip boxes are computed, and the check-digit
// routines run over each field. EqzCobranca (and its EConvertError) is the
// refusal of fields that are not digits; anything else escaping is a finding.
#include "banking/qzBancoBase.h"
#include "banking/qzCobCodBar.h"
#include "banking/qzErros.h"
#include "banking/qzModulos.h"
#include "banking/qzRegistroBancos.h"
#include "banking/qzTitulo.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace banking;

template <class F>
void tolerant(F&& f) {
    try {
        f();
    } catch (const EqzCobranca&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QStringList& codes = CodigosBancos();
    const QString code = codes[data[0] % codes.size()];
    const QStringList fields =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)).split(u'\n');
    auto at = [&](int i) { return i < fields.size() ? fields[i] : QString(); };

    TqzTitulo t;
    TqzContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(code);
    conta.CodigoAgencia = at(0);
    conta.DigitoAgencia = at(1);
    conta.NumeroConta = at(2);
    conta.DigitoConta = at(3);
    conta.PostoAgencia = at(4);
    conta.TipoConta = at(5);
    conta.NumeroContrato = at(6);
    conta.UsoBanco = at(7);
    conta.BancoCorrespondente = at(8);
    t.Cedente.CodigoCedente = at(9);
    t.Cedente.DigitoCodigoCedente = at(10);
    t.Cedente.CodigoConvenio = at(11);
    t.Cedente.CodigoEmpresaBanco = at(12);
    t.NossoNumero = at(13);
    t.Carteira = at(14);
    t.Parcela = at(15);
    t.DataJuliana = at(16);
    t.NumeroDocumento = at(17);
    // Amounts and dates within what a slip can carry: up to 10^10 reais, due
    // between 1997 and some 27 years after.
    t.ValorDocumento = Currency::FromCentavos(at(18).toLongLong() % 1'000'000'000'000LL);
    t.DataVencimento.Dias = 35000 + at(19).toInt() % 10000;
    t.CobrancaRegistrada = at(20).toInt() % 3;
    conta.ImprimirDigitoBoleto = at(21).toInt() % 2;
    conta.NossoNumeroRegraPadrao = at(22).toInt() % 2;

    tolerant([&] { (void)t.DigitoNossoNumero(); });
    tolerant([&] {
        std::unique_ptr<TqzBancoBase> banco = CriarClasseBanco(QStringLiteral("TqzBanco") + code);
        (void)banco->GetCampoLivreCodigoBarra(t);
        TqzTextosBoleto textos;
        banco->FormatarBoleto(t, textos);
    });
    tolerant([&] {
        const TqzCobCodBar barras = t.CodigoBarra();
        (void)barras.LinhaDigitavel();
        (void)CodificarBarras(barras.Codigo);
    });
    tolerant([&] { (void)t.ModuloHsbc(at(0), at(2), at(13)); });
    for (const QString& f : fields) {
        tolerant([&] { (void)Modulo10(f); });
        tolerant([&] { (void)Modulo11(f, 2 + f.size() % 8, f.size() % 2); });
        tolerant([&] { (void)Modulo11Base9(f); });
        tolerant([&] { (void)Modulo11Variante(f); });
        tolerant([&] { (void)Modulo10Pesos1973(f); });
        (void)CodificarBarras(f);
        tolerant([&] { (void)TqzCobCodBar(f).LinhaDigitavel(); });
    }
    tolerant([&] { (void)FatorVencimento(t.DataVencimento); });
    return 0;
}
