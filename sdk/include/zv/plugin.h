/* plugin.h: writing a plug-in library for zvrt.
 *
 * A plug-in is a Windows DLL carried inside an application image.  At start
 * the runtime writes it to a folder of the running process's own, loads it
 * from there and calls its exported entry routine (cdecl):
 *
 *   __declspec(dllexport) void ZOVAPluginMain(ZvResolver resolve);
 *
 * The plug-in finds every runtime service through the resolver: it takes a
 * service's name (letter case ignored) and returns its routine, or 0 when the
 * runtime has no service of that name.  Services are cdecl.  During the call
 * the plug-in registers what it adds: first its interface version, then its
 * methods, classes, controls and their members.  A library without ZOVAPluginMain, or
 * one that does not load, is skipped without a message.
 *
 *   typedef void (*RegisterVersion)(int);
 *   ((RegisterVersion)resolve("RegisterPluginVersion"))(ZV_PLUGIN_VERSION);
 *
 * The runtime keeps the addresses of the definitions below, not copies:
 * keep them in static storage.  Texts are 8-bit and zero-terminated.
 */
#ifndef ZV_PLUGIN_H
#define ZV_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void* (*ZvResolver)(const char* serviceName);

/* Interface versions (RegisterPluginVersion; a plug-in that registers none
 * is version 1):
 *   1  a method definition's routine word is an index into the exports table
 *   2  methods are ignored
 *   3  methods as given; classes (PluginRegisterClass) and extensions
 *      (PluginRegisterClassExtension) are accepted from this version on */
#define ZV_PLUGIN_VERSION 3

/* The exports table (RegisterPluginExports): entries of three words, the
 * second the routine; the table ends with an entry whose routine is 0.
 * Version-1 methods and class event handlers name entries by index. */
typedef struct ZvExport {
  const char* name;
  void* routine;
  void* reserved;
} ZvExport;

/* A method (PluginRegisterMethod for a global method, or a class's list).
 * The declaration names the method, its parameters and result:
 *   "List(row As Integer) As String", "AddRow(ByRef text As String)", "Clear"
 * Types are Integer, String, Single, Double, Boolean, Color or a class the
 * runtime or a plug-in provides; a declaration that names another type is
 * not registered.  The image calls the routine through the import
 * "!M" + declaration (a global method) or "!M" class "!" declaration, and the
 * assignment routine (0 for none) through "!W" in the same way. */
typedef struct ZvMethodDefinition {
  void* routine;
  void* assignRoutine;
  const char* declaration;
} ZvMethodDefinition;

/* A property: ten words.  Getters are called (object, parameter) and return
 * the value, setters (object, parameter, value).  ZV_AUTOMATIC for a getter
 * or setter asks for the runtime's own accessor, which keeps the value in
 * the instance's plug-in data at `parameter` bytes from its start (strings
 * and objects hold one reference; a Boolean is one byte; every other type
 * one 32-bit word); the property's parameter then becomes the field's
 * offset within the whole instance, which is what the runtime passes to
 * the accessor.  A property whose type is not known is not registered.
 * The image reaches them through "!G" class "!" name and "!S" class "!" name. */
#define ZV_AUTOMATIC ((void*)-1)
#define ZV_PROPERTY_REDRAWS 1 /* controls: redraw after a set */
typedef struct ZvPropertyDefinition {
  void* reserved0;
  const char* name;
  const char* type;
  unsigned flags;
  void* getter;
  void* setter;
  int parameter;
  void* reserved[3];
} ZvPropertyDefinition;

/* An event that the class declares: "Changed(n As Integer) As Boolean";
 * the runtime writes its declaration node into `node` (GetEventInstance
 * takes it). */
typedef struct ZvEventDefinition {
  const char* declaration;
  void* node;
} ZvEventDefinition;

/* A handler of an event of the super class: the routine of the exports
 * table's entry at `exportIndex`. */
typedef struct ZvHandlerDefinition {
  const char* eventName;
  int exportIndex;
} ZvHandlerDefinition;

/* Constructors and destructors are called (object, class record). */
typedef void (*ZvObjectRoutine)(void* object, void* classRecord);

/* A class (PluginRegisterClass; ignored if a class of that name exists).
 * Once every plug-in has been entered the runtime completes it: its
 * instance is the super class's size (24 without one) plus dataSize bytes,
 * and dataOffset receives where the plug-in's data starts in an instance.
 * For PluginRegisterClassExtension, `name` names an existing class and only
 * properties, methods and events are read. */
typedef struct ZvClassDefinition {
  void* reserved0;
  const char* name;
  const char* superName; /* 0 or "" for none */
  int dataSize;
  int dataOffset; /* written by the runtime */
  ZvObjectRoutine constructor;
  ZvObjectRoutine destructor;
  ZvPropertyDefinition* properties;
  int propertyCount;
  ZvMethodDefinition* methods;
  int methodCount;
  ZvEventDefinition* events;
  int eventCount;
  ZvHandlerDefinition* handlers;
  int handlerCount;
  const char* interfaces; /* "a,b": interface classes the class implements */
} ZvClassDefinition;


/* A control (PluginRegisterControl).  The runtime makes a class of the
 * control's name whose super class is RectControl; an instance is 96 bytes
 * of control fields followed by dataSize bytes of the plug-in's, and
 * dataOffset receives that 96.  Automatic properties of a control keep
 * their values in that data like a class's; with ZV_PROPERTY_REDRAWS the
 * automatic setter also redraws the control.
 *
 * The control is drawn and driven through its behaviour table.  Every
 * routine may be 0.  Coordinates are the control's own (0, 0 is its
 * top-left corner).  The graphics handed to draw is a Graphics object of
 * the runtime, valid during the call only; draw with the runtime's Graphics
 * services (graphicsFillRect, graphicsDrawString, ...) found through the
 * resolver.
 *
 *   word 0  constructor(control): after the runtime's own fields are set
 *   word 1  destructor(control): before the runtime releases its fields
 *   word 2  draw(control, graphics)
 *   word 3  mouseDown(control, x, y) -> nonzero to take the press and get
 *           its mouseDrag and mouseUp calls
 *   word 4  mouseDrag(control, x, y)
 *   word 5  mouseUp(control, x, y)
 *   word 6  idle(control): from the runtime's periodic tasks while the
 *           control lives
 *   word 7  idle period in ticks of 16 ms; 0 means 10
 *   word 8  opened(control): its pane exists, on the screen or about to be
 *   word 9  reserved, 0
 */
typedef struct ZvControlBehaviour {
  void (*constructor)(void* control);
  void (*destructor)(void* control);
  void (*draw)(void* control, void* graphics);
  int (*mouseDown)(void* control, int x, int y);
  void (*mouseDrag)(void* control, int x, int y);
  void (*mouseUp)(void* control, int x, int y);
  void (*idle)(void* control);
  int idlePeriod;
  void (*opened)(void* control);
  void* reserved;
} ZvControlBehaviour;

/* Control definition flags. */
#define ZV_CONTROL_TAKES_FOCUS 4 /* the pane takes the keyboard focus when pressed */

/* Words: 0 reserved; 1 name; 2 dataSize; 3 flags; 4, 5 properties and their
 * count; 6, 7 methods and their count; 8 the behaviour table; 9 dataOffset
 * (written by the runtime: 96); 10, 11 events that the control declares and
 * their count. */
typedef struct ZvControlDefinition {
  void* reserved0;
  const char* name;
  int dataSize;
  unsigned flags;
  ZvPropertyDefinition* properties;
  int propertyCount;
  ZvMethodDefinition* methods;
  int methodCount;
  const ZvControlBehaviour* behaviour;
  int dataOffset; /* written by the runtime */
  ZvEventDefinition* events;
  int eventCount;
} ZvControlDefinition;

#ifdef __cplusplus
#define ZV_PLUGIN_ASSERT static_assert
#else
#define ZV_PLUGIN_ASSERT _Static_assert
#endif
ZV_PLUGIN_ASSERT(sizeof(void*) != 4 || sizeof(ZvPropertyDefinition) == 40, "property definition");
ZV_PLUGIN_ASSERT(sizeof(void*) != 4 || sizeof(ZvClassDefinition) == 64, "class definition");
ZV_PLUGIN_ASSERT(sizeof(void*) != 4 || sizeof(ZvMethodDefinition) == 12, "method definition");
ZV_PLUGIN_ASSERT(sizeof(void*) != 4 || sizeof(ZvControlDefinition) == 48, "control definition");
ZV_PLUGIN_ASSERT(sizeof(void*) != 4 || sizeof(ZvControlBehaviour) == 40, "control behaviour");

/* A database engine (PluginRegisterDBEngine) and the cursors it makes
 * (PluginRegisterDBCursor).  Registering stamps `version` with the
 * definition version the runtime reads (ZV_DB_VERSION): a plug-in that
 * finds another value there after registering must not hand the runtime
 * its databases.  Operations the engine lacks are 0; the runtime then runs
 * SQL text through `execute` instead (an UPDATE per changed row for a
 * cursor without `update`, an INSERT for an engine without `insertRow`,
 * "commit" and "rollback").  Handles are the engine's own.
 *
 * A Database object wraps an engine database with
 * ZOVAdbDatabaseFromDBDatabase(handle, engine), a DatabaseCursor an engine
 * cursor with ZOVAdbCursorFromDBCursor(handle, cursorDefinition); a nil
 * handle gives nil.  A database the image describes by engine name opens
 * through `open` of the engine whose `name` matches (letter case ignored).
 * Texts are 8-bit; those the engine returns stay valid until its next call.
 * Type codes are the runtime's column types: 2 smallint, 3 integer, 5 char,
 * 6 float, 7 double, 8 date, 9 time, 10 timestamp (dates and times as
 * big-endian 16-bit year, month, day / hour, minute, second), 12 boolean,
 * 15 long varchar, 16 long varbinary; numbers big-endian. */
#define ZV_DB_VERSION 4

typedef struct ZvDBChange { /* a changed column of the current row */
  int column;               /* 0-based */
  const char* text;
  int length;
} ZvDBChange;

typedef struct ZvDBColumnValue { /* a column of a record to insert */
  const char* name;
  const char* text;
  int length;
  int type;
} ZvDBColumnValue;

typedef struct ZvDBEngineDefinition { /* 28 words */
  unsigned version;                                                        /* 0: stamped */
  const char* name;                                                        /* 1 */
  void (*close)(void* db);                                                 /* 2 */
  void* (*tableSchema)(void* db);                                          /* 3: a DatabaseCursor */
  void* (*fieldSchema)(void* db, const char* table);                       /* 4 */
  void* (*select)(void* db, const char* sql, int length);                  /* 5: a DatabaseCursor or 0 */
  void (*execute)(void* db, const char* sql, int length);                  /* 6 */
  int (*createTable)(void* db, const char* name, const char* columns, const char* keys, int keyCount); /* 7 */
  int (*insertRow)(void* db, const char* table, int count, const ZvDBColumnValue* columns);           /* 8 */
  void* (*openTable)(void* db, const char* table, const char* columns, const char* condition);         /* 9 */
  int (*updateRows)(void* db, const char* table, const char* assignments, const char* condition);     /* 10 */
  int (*addColumn)(void* db, const char* table, const char* column, int type);                         /* 11 */
  void* reserved12;
  int (*errorCode)(void* db);                                              /* 13: 0 for none */
  const char* (*errorMessage)(void* db);                                   /* 14 */
  int (*commit)(void* db);                                                 /* 15 */
  int (*rollback)(void* db);                                               /* 16 */
  const char* (*property)(void* db, const char* name);                     /* 17 */
  void* (*open)(const char* connection, int length);                       /* 18: a handle or 0 */
  void* reserved[9];
} ZvDBEngineDefinition;

typedef struct ZvDBCursorDefinition { /* 16 words */
  unsigned version;                                   /* 0: stamped */
  void* reserved1;
  void (*close)(void* cursor);                        /* 2 */
  int (*columnCount)(void* cursor);                   /* 3 */
  const char* (*columnName)(void* cursor, int column); /* 4: 0 gives "field1", "field2" ... */
  void* reserved5;
  /* 6: the current row's value; 0 for NULL, else 1 with its bytes, type
   * code and length, valid until `release` or the next call */
  int (*value)(void* cursor, int column, const void** bytes, int* type, int* length);
  void (*release)(void* cursor);                      /* 7 */
  int (*next)(void* cursor);                          /* 8: whether a row came; the first call fetches the first row */
  int (*deleteRow)(void* cursor);                     /* 9 */
  void* reserved10;
  /* 11: for Update without `update`: "table!column" and a WHERE text that
   * selects exactly the current row */
  int (*describe)(void* cursor, int column, const char** tableColumn, const char** where);
  int (*update)(void* cursor, int count, const ZvDBChange* changes); /* 12 */
  void (*edit)(void* cursor);                         /* 13 */
  void* reserved[2];
} ZvDBCursorDefinition;

ZV_PLUGIN_ASSERT(sizeof(void*) != 4 || sizeof(ZvDBEngineDefinition) == 28 * 4, "engine definition");
ZV_PLUGIN_ASSERT(sizeof(void*) != 4 || sizeof(ZvDBCursorDefinition) == 16 * 4, "cursor definition");

/* The registration services, as the resolver returns them. */
typedef void (*ZvRegisterPluginVersion)(int version);
typedef void (*ZvRegisterPluginExports)(const ZvExport* table);
typedef void (*ZvPluginRegisterMethod)(ZvMethodDefinition* definition);
typedef void (*ZvPluginRegisterClass)(ZvClassDefinition* definition);
typedef void (*ZvPluginRegisterDBEngine)(ZvDBEngineDefinition* definition);
typedef void (*ZvPluginRegisterDBCursor)(ZvDBCursorDefinition* definition);
typedef void* (*ZvDatabaseFromDBDatabase)(void* handle, const ZvDBEngineDefinition* engine);
typedef void* (*ZvCursorFromDBCursor)(void* handle, const ZvDBCursorDefinition* definition);
typedef void (*ZvPluginRegisterControl)(ZvControlDefinition* definition);

#ifdef __cplusplus
}
#endif

#endif
