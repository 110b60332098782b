#pragma once
// The compiler's shared records: tokens, symbols, type descriptors, constant
// values, expression-tree nodes, buffered assembly lines and the small
// records of the register pool, the address cache and WITH bases.
// Records live on the heap, are made zero-filled and are freed by their owner.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shortstring.h"

using String8 = ShortString<8>;
using String23 = ShortString<23>;
using String28 = ShortString<28>;
using String32 = ShortString<32>;
using String48 = ShortString<48>;
using String64 = ShortString<64>;
using String255 = ShortString<255>;

// An operand, label or assembly-name text.  Wide enough for a 23-character
// name with "." and an 8-digit declaration number, a "+" offset and an
// addressing frame such as "@(...,r5)": such texts are never cut.
using TOperandText = String48;

using TByte = std::uint8_t;

// ---------------------------------------------------------------- tokens

// The code of a token; the reserved words (31..72) follow the keyword table.
// The same codes serve as operator codes in expression trees.
enum TToken : TByte {
    tkNone = 0,
    tkIdentifier = 1, tkInteger, tkChar, tkReal, tkString,
    tkPlus = 6, tkMinus, tkStar, tkSlash, tkAssign, tkEqual, tkNotEqual, tkLess, tkLessEqual,
    tkGreater, tkGreaterEqual, tkPeriod, tkComma, tkSemicolon, tkColon, tkCaret, tkDotDot,
    tkLParen, tkRParen, tkLBracket, tkRBracket, tkComment, tkRBrace, tkStarRParen, tkAt,
    tkDo = 31, tkIf, tkIn, tkOf, tkOr, tkTo, tkAnd, tkDiv, tkEnd, tkFor, tkMod, tkNil, tkNot,
    tkShl, tkShr, tkVar, tkXor, tkCase, tkElse, tkThen, tkType, tkUnit, tkUses, tkWith,
    tkArray, tkBegin, tkConst, tkUntil, tkWhile, tkDownto, tkNextof, tkRecord, tkRepeat,
    tkForward, tkProgram, tkAbsolute, tkExternal, tkFunction, tkInterface, tkInterrupt,
    tkProcedure, tkImplementation = 72,
};

constexpr int FirstKeywordToken = tkDo;
constexpr int LastKeywordToken = tkImplementation;

// ------------------------------------------------------- constant values

// A REAL as the compiler holds it: byte 0 the exponent (bias 129, 0 for the
// value zero), bytes 1..5 the mantissa from its least significant byte, the
// top bit of byte 5 the sign.
using TReal48 = std::array<TByte, 6>;

// Up to eight characters of a string constant; pieces chain in order.
struct TStringPiece {
    String8 Text;
    TStringPiece* Next = nullptr;
};

enum TConstKind : TByte {
    ckInteger = 0, ckReal = 1, ckBoolean = 2, ckChar = 3, ckSet = 4, ckString = 6,
};

struct TConstValue {
    TConstKind Kind = ckInteger;
    TByte Ord = 0;                      // BOOLEAN 0/1 or the code of a CHAR
    std::int32_t IntValue = 0;          // ckInteger
    TStringPiece* Pieces = nullptr;     // ckString: first piece, nil = empty
    TReal48 RealValue{};                // ckReal
    std::array<TByte, 32> SetBits{};    // ckSet: member i is bit i%8 of byte i/8
};

// ------------------------------------------------- symbols and types

struct TTypeDesc;

enum TSymbolKind : TByte {
    skType = 0, skConstant = 1, skVariable = 2, skTypedConst = 3, skExternalConst = 4,
    skParameter = 5, skReserved = 6, skField = 7, skProcedure = 8, skFunction = 9,
    skInterruptProc = 10, skNamedVar = 11, skDevice = 12,
};

enum TRoutineState : TByte {
    rsNormal = 0, rsBodyPending = 1, rsForward = 2, rsExternal = 4, rsInterface = 5,
};

enum TStdRoutine : TByte {
    stNone = 0, stAbs, stChr, stLength, stOdd, stUpcase, stStr, stVal, stOrd, stSucc, stPred,
    stTrunc, stNew, stDispose, stDelete, stCopy, stPos, stExit,
    stReadKey = 19, stRead, stReadln, stAssign, stReset, stRewrite, stClose, stErase, stAppend,
    stEof, stWrite, stWriteln, stSizeOf, stFindFirst, stFindNext, stMkDir, stRmDir, stChDir,
    stMaxAvail, stMemAvail, stSin, stCos, stSqrt, stBlockRead, stBlockWrite, stFileSize,
    stRename, stGetFTime, stSetFTime = 47,
};

// A name the compiler knows.  Fields whose meaning depends on Kind are
// described where they are set; a constant keeps its value in Value.
struct TSymbol {
    String28 Name;                  // upper case; "0"+name for a conditional symbol
    std::int32_t DeclNumber = 0;    // source lines read when declared
    TByte Used = 0;
    TByte InTree = 0;
    TByte TreeHeight = 0;           // height of the subtree below this node, kept balanced
    TTypeDesc* SymType = nullptr;
    TSymbol* Left = nullptr;        // tree links of the level or record
    TSymbol* Right = nullptr;
    TSymbol* Next = nullptr;        // list link (parameters, fields, VAR groups, enum constants)
    TOperandText WithBase;          // field copies of a WITH scope: the base operand text
    TSymbolKind Kind = skType;
    TByte SubCode = 0;
    TByte Flag = 0;
    TByte IoCheck = 0;
    std::int32_t Level = 0;         // scope level; a field's offset
    std::int32_t Offset = 0;        // frame offset, field size, parameter bytes, address ...
    TConstValue Value;              // skConstant
    TRoutineState State = rsNormal;
    TSymbol* Params = nullptr;      // routine: first parameter, owned
};

enum TTypeKind : TByte {
    tyChar = 0, tyInteger, tyByte, tyWord, tyBoolean, tyLongint, tyAddress, tyReal, tyEnum,
    tySubrange, tyPointer, tyArray, tyString, tyRecord, tyVariant, tyText, tyFileOf = 16,
};

// A type.  Base and Index are typed by what they point to for each kind.
struct TTypeDesc {
    TTypeDesc* Next = nullptr;      // list of the scope level that made it
    std::int32_t Size = 0;
    TTypeKind Kind = tyChar;
    TTypeDesc* BaseType = nullptr;  // array element, string/file element, subrange base, variant's next alternative
    TSymbol* BaseSymbol = nullptr;  // pointer target type name, last enum constant, record field-tree root
    TTypeDesc* IndexType = nullptr; // array and string index type; variant's record of fields
    TSymbol* FirstField = nullptr;  // record: first field in declaration order
    TTypeDesc* Variants = nullptr;  // record: first alternative of the CASE part
    TConstValue Low;                // subrange bounds
    TConstValue High;
};

// ------------------------------------------------------ expression trees

enum TOperandMode : TByte {
    omConstant = 0, omVariable, omParameter, omRegister, omStacked, omFlags, omCall, omReserved,
    omLabel, omSymbol, omRuntime, omNamedOffset, omTypeCast = 12,
};

enum TUnaryFlag : TByte { ufNegate = 1, ufNot = 2 };

// A node of an expression tree: an operator node (Op, Left, Right) or a leaf
// (Mode and the payload fields that belong to it).
struct TExprNode {
    TByte Pending = 0;              // ufNegate | ufNot still to apply
    TTypeDesc* ExprType = nullptr;
    TTypeDesc* TargetType = nullptr;
    TExprNode* Next = nullptr;      // next argument of a call
    TOperandText Name;
    TStdRoutine StdRoutine = stNone;
    TByte FirstPiece = 0;
    TByte WordResult = 0;
    TByte SizeCheck = 0;
    TByte IsLeaf = 0;
    TToken Op = tkNone;
    TExprNode* Left = nullptr;      // operator node
    TExprNode* Right = nullptr;
    std::int32_t DeclNumber = 0;    // leaf
    TOperandMode Mode = omConstant;
    // payload by mode
    TConstValue Value;                  // omConstant
    TByte KeepsType = 0;                // an identity's constant (0 * b): not narrowed to a BYTE
    std::int32_t Level = 0;             // designators
    TExprNode* Indirect = nullptr;
    TExprNode* Offset = nullptr;
    TByte AddressWanted = 0;
    std::int32_t RegNumber = 0;         // omRegister
    std::int32_t RegSize = 0;
    TExprNode* Args = nullptr;          // omCall
    TByte IoCheck = 0;
    TByte GlobalCall = 0;
    TExprNode* Inner = nullptr;         // omTypeCast
    TByte InnerFolded = 0;              // its operand was an expression folded to one operand
};

// ------------------------------------------- registers, cache, WITH bases

struct TRegSlot {
    TByte InUse = 0;
    TByte Locked = 0;   // 1 locked; 2 held only until the next call
    // In use, but nothing the statement still reads lives in it: its readers
    // are done and only a cache entry (or none) names it.
    TByte Idle = 0;
    // A cache hit handed the register to a second reader while the first
    // still held it: no single release tells that both are done.
    TByte Shared = 0;
};

struct TAddrCacheEntry {
    TExprNode* Tree = nullptr;      // private copy, owned; nil = free entry
    TOperandText Text;
    std::uint64_t Serial = 0;       // never repeats within a compilation; 0 = free entry
};

struct TWithBase {
    TOperandText BaseText;          // register holding the record's address
    std::int32_t SaveSlot = 0;      // frame offset of its save slot (negative)
};

// A test of a register against zero that the on-emit rules left out (the
// flags of an earlier line answer it) or wrote as "and": C, and V after an
// arithmetic line, are not those the compare would have set, so a branch
// that reads them needs the compare back.  Lives for one emitted line.
struct TZeroTest {
    String8 Opcode;                 // "cmp.b", "cmp.w" or "cmp.l"; empty = none
    String48 Operand2;              // the register tested
    int EmittedLines = -1;          // EmittedLines when the compare was emitted
    int LineCount = -1;             // LineCount then
    bool Dropped = false;           // left out, else buffered as "and"
    bool OverflowStale = false;     // the flags come from an arithmetic line
};

// ------------------------------------------------- buffered assembly lines

// A block of raw lines, packed as rawlines.h says; a buffered line owns a
// list of them.  The block's Capacity bytes follow it in the same allocation.
struct TRawLine {
    TRawLine* Next = nullptr;
    TRawLine* Last = nullptr;       // on a list's first block: its last block, so that appends do not walk
    std::uint32_t Used = 0;         // bytes of lines in the block
    std::uint32_t Capacity = 0;
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
};

// The opcode of a buffered line.  The window rules ask the same questions of
// it over and over (a branch? a call? which operand does it write?); the
// answers are worked out once (OpcodeFacts in window.h) and kept in Facts
// until the text changes: every store here clears them.
class TOpcodeText : public String8 {
public:
    TOpcodeText() = default;
    template <class Text>
    TOpcodeText(const Text& text) : String8(text) {}

    template <class Text>
    TOpcodeText& operator=(const Text& text)
    {
        String8::operator=(text);
        Facts = 0;
        return *this;
    }
    void assign(std::string_view text)
    {
        String8::assign(text);
        Facts = 0;
    }
    TOpcodeText& operator+=(std::string_view text)
    {
        String8::operator+=(text);
        Facts = 0;
        return *this;
    }
    TOpcodeText& operator+=(char c) { return *this += std::string_view(&c, 1); }
    void clear()
    {
        String8::clear();
        Facts = 0;
    }
    char& at(std::size_t i)
    {
        Facts = 0;
        return String8::at(i);
    }
    void truncate(std::size_t n)
    {
        String8::truncate(n);
        Facts = 0;
    }
    void erase_front(std::size_t n)
    {
        String8::erase_front(n);
        Facts = 0;
    }

    mutable std::uint32_t Facts = 0;    // 0: not worked out since the last store
};

// Aligned to 64 bytes, a line takes 192 (3 x 64): the rules turn a line
// index into its address all the time, and that size costs one step less
// than the unpadded one, while no line straddles more cache lines than it must.
struct alignas(64) TAsmLine {
    TOperandText Label;
    TOpcodeText Opcode;             // empty = free slot
    TOperandText Operand1;
    TOperandText Operand2;
    TRawLine* RawLines = nullptr;   // written right after this line, owned
};

// What the lines that a full buffer wrote out, while their routine was still
// being compiled, leave behind for the lines still buffered (one flush's
// worth; label numbers index the vectors).
struct TSpilledLines {
    std::vector<char> NamedLabels;      // a written line names "$n"
    std::vector<int> NamedCounts;       // names of "$n" on written lines, and of the labels merged into it
    std::vector<char> WrittenLabels;    // "$n" is defined on a written line
    std::vector<int> MarkerCalls;       // placeholder "@n"/"#n" left out: Calls then, else -1
    std::vector<std::string> Guarded;   // register-save placeholder "@n": the register it guards
    std::vector<char> Pushed;           // "@n" was written out as a push of that register
    int Calls = 0;                      // calls written out so far
    // A label merged into another that written lines still name: it is
    // defined right before the line that carries the other.
    std::vector<std::pair<int, String48>> Aliases;  // (number of the survivor, merged label)
};

// --------------------------------------------------------- source files

struct TSourceFile {
    std::FILE* SrcFile = nullptr;
    std::int64_t FileSize = 0;
    std::string Rest;               // the line as scanned, ends " " #0; any length
    std::size_t Scanned = 0;        // bytes of Rest already taken
    std::string Line;               // the line without leading blanks, for reports
    std::int32_t Indent = 0;        // the leading blanks and TABs taken off Line
    std::int32_t LineNumber = 0;
    String255 Folder;               // with trailing "/"
    std::string Path;               // the name the file was opened by
    bool Utf8 = false;              // read as UTF-8, not CP932 (sourceencoding.h)
};
