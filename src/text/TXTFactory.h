// Entry points that read localisation tables from a file or from the game's resources.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "text/GTXT.h"
#include "text/GTXTStorage.h"

namespace g::txt {

class TXTFactory {
public:
    // A row of a localisation table: cell 0 is the id, cell 1 the text.
    class TXTloc : public GTXT {
    public:
        std::string id;
        std::string val;
        std::unique_ptr<GTXT> Clone() const override { return std::make_unique<TXTloc>(*this); }
    };

    // Reads a localisation table from a file-system path. False when refused (logged).
    static bool Load(const std::string& path, GTXTStorage& storage, const TXTloc& gtxt);
    // Reads the resource `resourcePath` with the table extension appended ("loc/loc_en"
    // is the file "loc/loc_en.xtxt" below the asset folders). False when it is missing or
    // refused (logged).
    static bool ResourcesLoad(const std::string& resourcePath, GTXTStorage& storage, const TXTloc& gtxt);

    // The row filler of both: id from cell 0, val from cell 1, further cells ignored. A
    // line of fewer than two cells is refused.
    static bool FillLocRow(GTXT& row, const std::vector<std::string>& fieldsName,
                           const std::vector<std::string>& data);
};

using TXTloc = TXTFactory::TXTloc;

}  // namespace g::txt
