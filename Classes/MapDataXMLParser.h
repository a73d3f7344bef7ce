#pragma once
// Reads one level map file ("m_%03d.xml") or the bomb debris assembly ("assembleBlockBomb.xml") into one
// MZMapData.
//
// The map is made when the read starts and handed to the application data when it ends: appended to the
// level map list, or, when an assemble key is set, stored in the assembly table under that key. A missing
// file, an XML error, a number that is not finite or more items, joints or motions than a map holds
// (MZMapData::MAX_MAP_ITEMS, an assembly MAX_ASSEMBLY_ITEMS) gives no map, with a line that names the
// file: a map read in part would be a level with items left out. Elements `map`, `item`, `joint` and
// `motion` are read wherever they stand, in file order; other elements and text are ignored.
#include <string>

#include "engine/core/RefPtr.h"
#include "mezarinCppLibs/physics/MZMapData.h"
#include "mezarinCppLibs/xml/MZXMLParser.h"

class MapDataXMLParser : public MZXMLParser {
public:
    /// The file name pattern of the level maps: the level number in three digits.
    static constexpr const char* LEVEL_FILE_FORMAT = "m_%03d.xml";

    /// A new reader with an empty assemble key (autoreleased).
    static MapDataXMLParser* create();

    MapDataXMLParser() = default;
    ~MapDataXMLParser() override;

    /// The key the map is stored under in the assembly table; "" appends it to the level map list.
    virtual const std::string& getAssembleKey() const { return assembleKey; }
    virtual void setAssembleKey(const std::string& key) { assembleKey = key; }

    /// Makes the map being read.
    void readStart() override;
    /// Hands the map to the application data (see the class comment).
    void readEnd() override;
    /// Reads the `map`, `item`, `joint` and `motion` elements.
    void nodeStart(const std::string& name, const AttributeMap& attributes) override;
    /// Does nothing.
    void nodeEnd(const std::string& name) override;
    /// Does nothing.
    void nodeValue(const std::string& name, const std::string& text) override;

    /// Always succeeds.
    bool init() override;

    /// The level map file name of a level number ("m_007.xml" for 7).
    static std::string getLevelFileName(int level);

protected:
    std::string assembleKey;
    /// The map being read; null outside a read.
    eng::RefPtr<MZMapData> currentMapData;

private:
    // An attribute as a finite number; another value reads 0 and is noted in numberFault.
    float number(const AttributeMap& attributes, const std::string& name);
    void readMap(const AttributeMap& attributes);
    void readItem(const AttributeMap& attributes);
    void readJoint(const AttributeMap& attributes);
    void readMotion(const AttributeMap& attributes);

    // The first number of this read that was not finite (name="value"), or "".
    std::string numberFault;
    // The first list that grew past its bound ("items", "joints", "motions"), or "": the map is not used.
    std::string countFault;
    // The bound of each list: MZMapData::MAX_MAP_ITEMS for a level map, MAX_ASSEMBLY_ITEMS for an assembly.
    size_t mostItems() const;
    // Whether a list of `count` entries is full; notes `what` in countFault when it is.
    bool isFull(size_t count, const char* what);
};
