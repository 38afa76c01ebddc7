#pragma once
// Installs the remittance and return layouts of banks 104, 341 and 653 with
// the bank classes. Run by RegistrarComponenteCobranca at start-up; running it
// again only installs the same layouts again.
namespace banking::cnab {

void RegistrarLayoutsCnab();

}  // namespace banking::cnab
