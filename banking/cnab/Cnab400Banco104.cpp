/*
 * Builds and parses the 400-character records exchanged with bank 104. Writing hands Escrever400
 * two builders, Cabecalho for the header and Detalhe for a slip, which chain their fields in order
 * of position. Reading checks the first record's length, then its header, then its bank code, and
 * only then lets LerRetorno400 fill slips through PreencherDetalhe. Positions count from 1 in the
 * field calls but from 0 in QString::mid, so mid(76, 3) is the field that Cabecalho writes at 77.
 */
#include "banking/cnab/LayoutsCnab.h"

#include "banking/cnab/CamposRemessa.h"
#include "banking/cnab/RemessaCnab400.h"
#include "banking/cnab/RetornoCnab400.h"
#include "banking/cnab/ValidacaoRetorno.h"
#include "banking/qzErros.h"

namespace banking::cnab {

namespace {

// Several codes fold into one occurrence: 6 to 12 and 30 all become toRetornoDadosAlterados. A
// code without a case becomes toRetornoOutrasOcorrencias, so an unfamiliar one does not stop the
// reading. The numbers hold for this bank only: 2 is a write-off here but a confirmed registration
// in bank 341's table.
TTipoOcorrencia OcorrenciaRetorno(int ACodigo) {
    switch (ACodigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2:
    case 23:
    case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21:
    case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28:
    case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31:
    case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

QString Cabecalho(const TqzCobranca& ACobranca, const TqzTitulo& ATitulo) {
    const TqzContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    // Each start is the previous start plus the previous width: the 289 blanks at 101 end just
    // before 390, and the six digits at 395 end at 400. A changed width has to be made up in the
    // fields after it.
    return RegistroRemessa(400)
        .Campo(1, QStringLiteral("01REMESSA01"))
        .Campo(12, X(QStringLiteral("COBRANCA"), 15))
        .Campo(27, N(conta.CodigoAgencia, 4))
        .Campo(31, N(conta.NumeroConta, 11))
        .Campo(42, X(conta.DigitoConta, 1))
        .Campo(43, Brancos(4))
        .Campo(47, X(ATitulo.Cedente.Nome, 30))
        .Campo(77, N(conta.Banco.Codigo(), 3))
        .Campo(80, X(QStringLiteral("C ECON FEDERAL"), 15))
        .Campo(95, D6(ACobranca.DataArquivo))
        .Campo(101, Brancos(289))
        .Campo(390, N(ACobranca.NumeroArquivo, 5))
        .Campo(395, QStringLiteral("000001"))
        .Texto();
}

// SeuNumero goes in twice, 25 wide at 38 and 10 wide at 111. NossoNumero takes ten places at 63,
// and its check digit, calculated here rather than read from a field, takes the one at 73.
// ASequencia comes from the caller, since the header already uses 000001.
QString Detalhe(const TqzTitulo& t, int ASequencia) {
    const TqzContaBancaria& conta = t.Cedente.ContaBancaria;
    const TqzPessoa& sacado = t.Sacado;
    return RegistroRemessa(400)
        .Campo(1, QStringLiteral("1"))
        .Campo(2, CodigoInscricao400(t.Cedente.TipoInscricao))
        .Campo(4, N(t.Cedente.NumeroCPFCGC, 14))
        .Campo(18, N(conta.CodigoAgencia, 4))
        .Campo(22, N(conta.NumeroConta, 11))
        .Campo(33, X(conta.DigitoConta, 1))
        .Campo(34, Brancos(2))
        .Campo(36, QStringLiteral("00"))
        .Campo(38, X(t.SeuNumero, 25))
        .Campo(63, N(t.NossoNumero, 10))
        .Campo(73, N(t.CalcularDigitoNossoNumero(), 1))
        .Campo(74, Brancos(3))
        .Campo(77, X(t.Instrucoes.join(QStringLiteral("  ")), 30))
        .Campo(107, N(t.Carteira, 2))
        .Campo(109, QStringLiteral("01"))
        .Campo(111, X(t.SeuNumero, 10))
        .Campo(121, D6(t.DataVencimento))
        .Campo(127, Valor(t.ValorDocumento, 13, t, "ValorDocumento"))
        .Campo(140, N(conta.Banco.Codigo(), 3))
        .Campo(143, Zeros(5))
        .Campo(148, QStringLiteral("09"))
        .Campo(150, QStringLiteral("N"))
        .Campo(151, D6(t.DataDocumento))
        .Campo(157, Brancos(4))
        .Campo(161, Zeros(13))
        .Campo(174, Zeros(6))
        .Campo(180, Zeros(13))
        .Campo(193, Zeros(13))
        .Campo(206, Zeros(13))
        .Campo(219, CodigoInscricao400(sacado.TipoInscricao))
        .Campo(221, N(sacado.NumeroCPFCGC, 14))
        .Campo(235, X(sacado.Nome, 40))
        .Campo(275, X(EnderecoSacado(sacado), 40))
        .Campo(315, X(sacado.Endereco.Bairro, 12))
        .Campo(327, CepSacado(sacado))
        .Campo(335, X(sacado.Endereco.Cidade, 15))
        .Campo(350, C(sacado.Endereco.Estado, 2))
        .Campo(352, Zeros(6))
        .Campo(358, Zeros(10))
        .Campo(368, Brancos(22))
        .Campo(390, QStringLiteral("00"))
        .Campo(392, QStringLiteral("00"))
        .Campo(394, QStringLiteral("1"))
        .Campo(395, N(ASequencia, 6))
        .Texto();
}

// The fields this layout does not share with bank 341's.
void PreencherDetalhe(const LinhaRetorno& d, TqzTitulo& t) {
    TqzContaBancaria& conta = t.Cedente.ContaBancaria;
    // Campo takes the first and the last position, both included, so 18 to 21 is the
    // four-character branch that Detalhe writes at 18.
    conta.CodigoAgencia = d.Campo(18, 21);
    conta.NumeroConta = d.Campo(22, 32);
    conta.DigitoConta = d.Campo(33, 33);
    t.NossoNumero = d.Campo(63, 72);
    t.TipoOcorrencia = OcorrenciaRetorno(d.Inteiro(80, 82));
    t.MotivoRejeicaoComando = d.Campo(80, 82);
    t.Carteira = d.Campo(107, 108);
    t.DataCredito = d.Data6(294);
}

}  // namespace

bool GerarRemessaCNAB400(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa) {
    // Cabecalho also needs the collection, for its date and file number, so a lambda binds it;
    // Detalhe needs only the slip and the sequence.
    return Escrever400(
        ABanco, ACobranca, Remessa, [&](const TqzTitulo& t) { return Cabecalho(ACobranca, t); }, Detalhe);
}

bool LerRetornoCNAB400(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno) {
    IniciarRetorno(ACobranca, Retorno);
    if (Retorno[0].size() != 400) {
        // Set before the throw, so a caller that catches the error finds the layout marked as
        // unrecognised.
        ACobranca.LayoutArquivo = laOutro;
        throw EqzCobranca(
            QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(Retorno[0].size()));
    }
    ACobranca.LayoutArquivo = laCNAB400;
    ConferirCabecalhoRetorno400(ACobranca, Retorno[0]);
    ConferirBancoRetorno(ABanco, Retorno[0].mid(76, 3));
    LerRetorno400(ACobranca, Retorno, 390, PreencherDetalhe);
    return true;
}

}  // namespace banking::cnab
