// The taxpayer registry's reply: its tags read as the consultation reads
// them, the texts decoded from HTML references, the state checked. These
// readers refuse nothing: anything escaping is a finding.
#include "integrations/U_SEFAZ.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const std::string bloco = GetValueTag("infCad", reply);
    for (const char* tag : {"cStat", "xMotivo", "cSit", "xNome", "xFant", "IE", "CNPJ", "CNAE", "xRegApur", "xLgr",
                            "xCpl", "nro", "xBairro", "xMun", "cMun", "CEP", "UF"}) {
        const std::string value = GetValueTag(tag, bloco.empty() ? reply : bloco);
        (void)DecodificaHtml(value).size();
        (void)FindString(value, reply);
        (void)UFValida(value);
    }
    return 0;
}
