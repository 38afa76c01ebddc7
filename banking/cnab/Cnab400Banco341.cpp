/*
 * Builds and parses the 400-character records of bank 341, which bank 653 uses too. Code tables
 * translate occurrences and document kinds, with separate tables for the outgoing and the incoming
 * direction. Writing passes Cabecalho and Detalhe to Escrever400; reading checks the first line's
 * opening text and its bank code before LerRetorno400 fills slips through PreencherDetalhe. The
 * code and name in the header come from the slip's bank object and the return is checked against
 * ABanco, so no bank number is fixed here.
 */
#include "banking/cnab/LayoutsCnab.h"

#include "banking/cnab/CamposRemessa.h"
#include "banking/cnab/RemessaCnab400.h"
#include "banking/cnab/RetornoCnab400.h"
#include "banking/cnab/ValidacaoRetorno.h"
#include "banking/qzErros.h"
#include "banking/qzRotinas.h"

namespace banking::cnab {

namespace {

// These are the codes sent to the bank and must not be mixed with those it returns: 06 asks here
// for a new due date, while 6 in OcorrenciaRetorno reports a payment.
QString CodigoOcorrencia(const TqzTitulo& ATitulo) {
    switch (ATitulo.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaDispensarJuros: return QStringLiteral("47");
    // This branch has no return value of its own, so OcorrenciaInvalida must not come back to it.
    // A slip whose occurrence has no remittance code therefore yields no record.
    default: OcorrenciaInvalida(ATitulo);
    }
}

// Some kinds share a code, so the trip to the bank and back can lose detail:
// edDuplicataMercantialIndicacao goes out as 01, and EspecieRetorno turns 1 into
// edDuplicataMercantil. Kinds without a code of their own go out as 99.
QString CodigoEspecie(TEspecieDocumento AEspecie) {
    switch (AEspecie) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return QStringLiteral("01");
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edMensalidadeEscolar: return QStringLiteral("04");
    case edRecibo: return QStringLiteral("05");
    case edContrato: return QStringLiteral("06");
    case edCosseguros: return QStringLiteral("07");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return QStringLiteral("08");
    case edLetraCambio: return QStringLiteral("09");
    case edNotaDebito: return QStringLiteral("13");
    default: return QStringLiteral("99");
    }
}

// Many codes report one kind of event: 26 to 30, 48 and 51 to 56, among others, are all fee
// debits. Codes not listed become toRetornoOutrasOcorrencias instead of failing.
TTipoOcorrencia OcorrenciaRetorno(int ACodigo) {
    switch (ACodigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6:
    case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16:
    case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 33:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 48:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56: return toRetornoDebitoTarifas;
    case 32: return toRetornoProtestado;
    case 34:
    case 45: return toRetornoDespesasProtesto;
    case 35:
    case 46: return toRetornoDespesasSustacaoProtesto;
    default: return toRetornoOutrasOcorrencias;
    }
}

// The reverse of CodigoEspecie, choosing the plain kind where two share a code. It has no case for
// 99, which reaches edOutros through the default like other unlisted numbers.
TEspecieDocumento EspecieRetorno(int ACodigo) {
    switch (ACodigo) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: return edOutros;
    }
}

QString Cabecalho(const TqzCobranca& ACobranca, const TqzTitulo& ATitulo) {
    const TqzContaBancaria& conta = ATitulo.Cedente.ContaBancaria;
    // The account has five places at 33 after a fixed 00, where bank 104 has eleven at 31. The
    // bank name is read from the bank object, which lets bank 653 put its own in the same field.
    return RegistroRemessa(400)
        .Campo(1, QStringLiteral("01REMESSA01"))
        .Campo(12, X(QStringLiteral("COBRANCA"), 15))
        .Campo(27, N(conta.CodigoAgencia, 4))
        .Campo(31, QStringLiteral("00"))
        .Campo(33, N(conta.NumeroConta, 5))
        .Campo(38, X(conta.DigitoConta, 1))
        .Campo(39, Brancos(8))
        .Campo(47, X(ATitulo.Cedente.Nome, 30))
        .Campo(77, N(conta.Banco.Codigo(), 3))
        .Campo(80, X(conta.Banco.Nome(), 15))
        .Campo(95, D6(ACobranca.DataArquivo))
        .Campo(101, Brancos(294))
        .Campo(395, QStringLiteral("000001"))
        .Texto();
}

QString Detalhe(const TqzTitulo& t, int ASequencia) {
    const TqzContaBancaria& conta = t.Cedente.ContaBancaria;
    const TqzPessoa& sacado = t.Sacado;
    // Fields must stay contiguous: the 43 blanks at 352 run to 394 and the sequence fills 395 to
    // 400. A slip without a discount date gets six zeros at 174 instead of a formatted date.
    // Acceptance is A only for adSim; other values give N.
    return RegistroRemessa(400)
        .Campo(1, QStringLiteral("1"))
        .Campo(2, CodigoInscricao400(t.Cedente.TipoInscricao))
        .Campo(4, N(t.Cedente.NumeroCPFCGC, 14))
        .Campo(18, N(conta.CodigoAgencia, 4))
        .Campo(22, QStringLiteral("00"))
        .Campo(24, N(conta.NumeroConta, 5))
        .Campo(29, X(conta.DigitoConta, 1))
        .Campo(30, Brancos(8))
        .Campo(38, X(t.SeuNumero, 25))
        .Campo(63, N(t.NossoNumero, 8))
        .Campo(71, Zeros(13))
        .Campo(84, N(t.Carteira, 3))
        .Campo(87, Brancos(21))
        .Campo(108, QStringLiteral("I"))
        .Campo(109, CodigoOcorrencia(t))
        .Campo(111, X(t.NumeroDocumento, 10))
        .Campo(121, D6(t.DataVencimento))
        .Campo(127, Valor(t.ValorDocumento, 13, t, "ValorDocumento"))
        .Campo(140, N(conta.Banco.Codigo(), 3))
        .Campo(143, Zeros(5))
        .Campo(148, CodigoEspecie(t.EspecieDocumento))
        .Campo(150, t.AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"))
        .Campo(151, D6(t.DataDocumento))
        .Campo(157, Brancos(4))
        .Campo(161, Valor(t.ValorMoraJuros, 13, t, "ValorMoraJuros"))
        .Campo(174, t.DataDesconto.Definida() ? D6(t.DataDesconto) : Zeros(6))
        .Campo(180, Valor(t.ValorDesconto, 13, t, "ValorDesconto"))
        .Campo(193, Valor(t.ValorIOF, 13, t, "ValorIOF"))
        .Campo(206, Valor(t.ValorAbatimento, 13, t, "ValorAbatimento"))
        .Campo(219, CodigoInscricao400(sacado.TipoInscricao))
        .Campo(221, N(sacado.NumeroCPFCGC, 14))
        .Campo(235, X(sacado.Nome, 30))
        .Campo(265, Brancos(10))
        .Campo(275, X(EnderecoSacado(sacado), 40))
        .Campo(315, X(sacado.Endereco.Bairro, 12))
        .Campo(327, CepSacado(sacado))
        .Campo(335, X(sacado.Endereco.Cidade, 15))
        .Campo(350, C(sacado.Endereco.Estado, 2))
        .Campo(352, Brancos(43))
        .Campo(395, N(ASequencia, 6))
        .Texto();
}

// The fields this layout does not share with bank 104's.
void PreencherDetalhe(const LinhaRetorno& d, TqzTitulo& t) {
    TqzCedente& cedente = t.Cedente;
    TqzContaBancaria& conta = cedente.ContaBancaria;
    conta.CodigoAgencia = d.Campo(18, 21);
    // Reads the same five places that Detalhe fills at 24, leaving out the fixed 00 at 22.
    conta.NumeroConta = d.Campo(24, 28);
    // The account number and its digit also serve as the assignor's code, so these copies must
    // follow the reads that set them.
    cedente.CodigoCedente = conta.NumeroConta;
    conta.DigitoConta = d.Campo(29, 29);
    cedente.DigitoCodigoCedente = conta.DigitoConta;
    t.NossoNumero = d.Campo(63, 70);
    // The return holds this field one place earlier than the remittance, where Detalhe writes it
    // at 84.
    t.Carteira = d.Campo(83, 85);
    t.TipoOcorrencia = OcorrenciaRetorno(d.Inteiro(109, 110));
    // The blank test comes first, so Inteiro is asked for a number only when the field holds
    // something.
    t.EspecieDocumento = Aparar(d.Campo(174, 175)).isEmpty() ? edOutros : EspecieRetorno(d.Inteiro(174, 175));
    t.DataCredito = d.Data6(296);
    // With this type the report prints the payer's registration number as it stands, without a CPF
    // or CNPJ mask.
    t.Sacado.TipoInscricao = tiOutro;
}

}  // namespace

bool GerarRemessa341(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa) {
    return Escrever400(
        ABanco, ACobranca, Remessa, [&](const TqzTitulo& t) { return Cabecalho(ACobranca, t); }, Detalhe);
}

bool LerRetorno341(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno) {
    IniciarRetorno(ACobranca, Retorno);
    // Tests the opening text rather than the record length, and does so before the bank code is
    // cut out of the line.
    if (!Retorno[0].startsWith(kCabecalhoRetorno400))
        throw EqzCobranca(ACobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    // The offset is zero-based: characters 76 to 78 are positions 77 to 79, where Cabecalho writes
    // the code. Comparing with ABanco lets one reader serve both banks.
    ConferirBancoRetorno(ABanco, Retorno[0].mid(76, 3));
    LerRetorno400(ACobranca, Retorno, 109, PreencherDetalhe);
    return true;
}

}  // namespace banking::cnab
