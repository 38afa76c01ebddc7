#pragma once
// The start-up of the bank-collection component: installs the CNAB file
// layouts with the bank classes and builds the receivable-to-JSON field maps.
// The library runs it when it loads, before any of its exports can be called;
// tests and benchmarks of the CNAB layer run it before their first case.
// Safe to run again and from several threads at once: the layouts are
// installed again unchanged and the maps already built are kept.
namespace banking::cnab {

void RegistrarComponenteCobranca();

}  // namespace banking::cnab
