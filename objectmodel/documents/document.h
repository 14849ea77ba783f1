// One document: an instance of a document type, named by the caller. It owns the engine net
// the data of its graphic types are loaded into, in four passes (nodes and drawings, links,
// nodes on links, sub-links), keeps its graphic objects by type and name, restores and saves
// its archive, refreshes from the data and closes again.
#pragma once

#include "documents/name_index.h"
#include "objectmodel/schema/model.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::objectmodel {
class QueryRequest;
struct DataSourceEntry;
} // namespace vesk::objectmodel

namespace vesk::documents {

class GraphicObject;

// Where archives go: the model's graphic and backup folders (relative ones taken from the
// session's folder).
struct ArchiveFolders {
    std::u16string graphic;
    std::u16string backup;
};

struct Area {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
};

class Document {
  public:
    Document(const schema::Model& model, schema::ObjectType& type, std::u16string name);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const std::u16string& Name() const { return name_; }
    schema::ObjectType& Type() const { return type_; }
    const schema::Model& Model() const { return model_; }
    void* Net() const { return net_; }
    void* FirstSpace() const { return space_; }
    bool IsOpen() const { return net_ != nullptr; }
    // T + "::#::" + D: the net's name and the first view's.
    std::u16string NetName() const;
    // T + "::" + D.
    std::u16string DefaultTitle() const;

    int SaveMode() const { return saveMode_; }
    void SetSaveMode(int mode) { saveMode_ = mode; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool IsRestoring() const { return restoring_; }
    void SetRestoring(bool restoring) { restoring_ = restoring; }
    const Area& GetArea() const { return area_; }
    void SetArea(const Area& area) { area_ = area; }
    double SymbolScaling() const { return symbolScaling_; }
    void SetSymbolScaling(double scaling) { symbolScaling_ = scaling; }
    double LabelScaling() const { return labelScaling_; }
    void SetLabelScaling(double scaling) { labelScaling_ = scaling; }
    const ArchiveFolders& Folders() const { return folders_; }
    void SetFolders(ArchiveFolders folders) { folders_ = std::move(folders); }

    // Opens the document; an open one only brings its views back. False when the engine
    // refused the net or the data could not all be read (LoadFailure says why): every query
    // is read before anything is made, so a query that fails leaves nothing open; a load
    // that failed later leaves the net and views for the caller to close, never shown as
    // complete.
    bool Open(bool display, bool restore);
    // Rebuilds the net from the archive (when there is one) and the data; false when closed.
    // Without archive the objects the rows still give are kept and brought in line with them:
    // the net ends as a rebuild would leave it. A query that cannot be read leaves the document
    // as it was, modified flag included, and answers false.
    bool Refresh(bool display);
    // Whether the last load could not read every type's rows (what it could not confirm was
    // kept).
    bool LoadFailed() const { return loadIncomplete_; }
    // Why the last open, load or refresh could not read the data, in the data source's words
    // where it gave some; empty when it could.
    const std::u16string& LoadFailure() const { return loadFailure_; }
    // Asks about unsaved work (as the save mode says), closes the views, deletes the net and
    // the document itself: the object is destroyed when this returns.
    void Close(bool fromApi);
    // Writes the archive and clears the modified flag; false when the archive was not written
    // (the former archive then stays as it was).
    bool Save();

    // fresh: the document holds no object of its type and name (one the instance table has
    // just made); it is not looked for.
    void RegisterObject(GraphicObject& object, bool fresh = false);
    // Room for n more objects of the type among the document's.
    void ReserveObjects(const schema::GraphicType& type, std::size_t n);
    void UnregisterObject(GraphicObject& object);
    GraphicObject* FindObject(std::u16string_view typeName, std::u16string_view name) const;
    std::size_t ObjectCount() const;
    // Every object, by type then name order of the registry.
    void ForEachObject(const std::function<void(GraphicObject&)>& visit) const;
    // The objects of one graphic type (by its name), found by hash lookup.
    void ForEachObjectOfType(std::u16string_view typeName,
                             const std::function<void(GraphicObject&)>& visit) const;
    // The names of the graphic types the document holds objects of.
    std::vector<std::u16string> ObjectTypeNames() const;

    // Loads the object of that name from its row of the type's data into the open document;
    // null when no row has that key or the object belongs to another document.
    GraphicObject* LoadFromData(schema::GraphicType& type, std::u16string_view name);
    // Reads the object's row again and brings its engine object in line with it; false, with
    // the object left as it was, when the row is gone or the type reads no data.
    bool ReloadFromData(GraphicObject& object, bool redisplay);
    // Makes sure the object's row is in its type's data, adding one with its key when missing;
    // false when the type reads no data or the row could not be added.
    bool StoreRow(GraphicObject& object);

    void RemoveAllObjects() { ReleaseAllObjects(false); }
    // Deletes the objects of a type leaving the document type, with their engine objects.
    void RemoveObjectsOfType(const schema::GraphicType& type);

    // True while objects read from the archive wait for the data to confirm them.
    bool HasTags() const { return tagged_; }

    // The value of the attribute of that name (the type's or a parent's) for this document,
    // from the document type's row of this name; none when no type defines it.
    std::optional<std::u16string> DocumentAttribute(std::u16string_view name);

    // Gives the type's request the values of its parameters for this document.
    bool SetQueryParameters(schema::GraphicType& type, objectmodel::QueryRequest& request);

    // The row being loaded (null between rows); objects evaluate their attributes over it.
    objectmodel::QueryRequest* CurrentRow() const { return currentRow_; }

    // Drops the document's own row when it reads from the entry or is bound to none, so that
    // the next use reads it again: the entry got a new connection or is about to go.
    void ForgetRowOf(const objectmodel::DataSourceEntry& entry);

  private:
    // With netGoes the engine objects are left to the clearing or deletion of the net.
    void ReleaseAllObjects(bool netGoes);
    // inPlace: the net still holds what the last load made; objects the rows give again are
    // renewed, the others dropped, so that the net ends as a load into a cleared net leaves it.
    void Load(bool restore, bool inPlace = false);
    // Refreshes without clearing the net when nothing but the data shapes it (no archive, rows
    // for every type, no compaction objects); false, with nothing changed, otherwise.
    bool RefreshInPlace();
    // Whether every associated type's query opens now; traces the first that does not. The
    // opened queries are kept for the load that follows, which reads them instead of running
    // each again.
    bool QueriesOpen();
    // The load could not read some data: why, unless an earlier failure said it already.
    void NoteLoadFailure(std::u16string_view why);
    void TraceLoadFailure();
    // Deletes the net's objects no graphic object of this document stands for; false, with
    // nothing deleted, when the net holds compaction objects.
    bool DropObjectsNotFromData();
    // Drops the objects of the types the current load did not reach.
    void DropUnconfirmedObjects(const std::vector<schema::GraphicType*>& types);
    // Drops the objects of types the load does not read (no longer associated).
    void DropObjectsOfOtherTypes(const std::vector<schema::GraphicType*> (&passes)[4]);
    // After engine deletions: objects whose engine objects went along forget them.
    void ForgetGoneEngineObjects();
    void LoadElementType(schema::GraphicType& type);
    void LoadFromRows(schema::GraphicType& type);
    void LoadFromGroup(schema::GraphicType& type);
    void ShowElementTypeRecords(schema::GraphicType& type);
    void ApplyMatrixLayoutWhenUnplaced(bool inPlace);
    struct RowScope;
    struct RowOrder;
    struct TakingScope;
    // The object of the row's key from the last load's order, taken out of it; null when the
    // order holds none of that key. next: where the order is expected to go on.
    GraphicObject* TakeFromOrder(RowOrder& previous, std::size_t& next,
                                 const schema::GraphicType& type, std::u16string_view key);
    // Runs use with the type's row of that key as the current row; false when no row has it.
    bool WithRow(schema::GraphicType& type, std::u16string_view key,
                 const std::function<void()>& use);
    void TagAllObjects();
    void RemoveStaleObjects();
    void SetContext() const;

    const schema::Model& model_;
    schema::ObjectType& type_;
    std::u16string name_;
    int saveMode_ = 2;
    bool restoring_ = false;
    bool modified_ = false;
    Area area_;
    double symbolScaling_ = 1.0;
    double labelScaling_ = 1.0;
    ArchiveFolders folders_;
    void* net_ = nullptr;
    void* space_ = nullptr;
    // Type name -> object name (a view of the object's own) -> object.
    using Entry = NameIndex;
    std::unordered_map<std::u16string, Entry> registry_;
    // Some data could not be read: objects of the archive are not taken for stale then.
    bool loadIncomplete_ = false;
    std::u16string loadFailure_;
    bool tagged_ = false;
    // Engine kinds (bits of EngineKinds) the net may hold objects of: a kind the net lacks
    // needs no lookup by name before an object of it is made.
    unsigned kindsInNet_ = ~0u;
    // Marks the objects each load reaches (GraphicObject::Mark).
    unsigned loadMark_ = 0;
    bool inPlace_ = false;
    // The registry entry of the type last registered into, while loading its rows.
    const std::u16string* lastTypeName_ = nullptr;
    Entry* lastEntry_ = nullptr;
    // The objects a type's rows gave in the last load of them, in row order (null where one
    // was released since): the next load meets its rows in much the same order and finds
    // each object there without a lookup by name.
    struct RowOrder {
        std::vector<GraphicObject*> objects;
        std::size_t live = 0;
        // The load that made the order.
        unsigned mark = 0;
    };
    std::unordered_map<const schema::GraphicType*, RowOrder> rowOrders_;
    // The order of the last load while the current one takes its objects out of it.
    RowOrder* takingFrom_ = nullptr;
    objectmodel::QueryRequest* currentRow_ = nullptr;
    std::unique_ptr<objectmodel::QueryRequest> documentRow_;
    // Queries an open or a refresh read to check its data can be read, each until its type is
    // loaded.
    std::unordered_map<const schema::GraphicType*, std::unique_ptr<objectmodel::QueryRequest>>
        opened_;
};

} // namespace vesk::documents
