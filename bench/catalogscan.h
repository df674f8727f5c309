#ifndef CATALOGSCAN_H
#define CATALOGSCAN_H

// Listing 1,000 desktop entries for taking programs over, against a plain
// scan of the same folders that reads each file once.
namespace CatalogScan {

void registerBenchmarks();

} // namespace CatalogScan

#endif
