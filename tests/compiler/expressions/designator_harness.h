#pragma once
// A compilation at scope level 3 with the types and names the designator
// tests use: variables of this routine and of the enclosing ones, VAR
// parameters, a typed constant, named variables, a device, WITH fields and
// function results.

#include <string>
#include <string_view>

#include "../blocks/blocks_harness.h"
#include "typedenoter.h"

inline constexpr const char* DesignatorTypes =
    "TYPE R = RECORD A: INTEGER; B: BYTE END; RA = ARRAY [1..10] OF R;\r\n"
    "M = ARRAY [1..3, -2..4] OF INTEGER; PR = ^R; S10 = STRING[10];\r\n"
    "SB = 0..200; BA = ARRAY [SB] OF BYTE; COLOR = (RED, GREEN); CA = ARRAY [COLOR] OF WORD;\r\n"
    "SUB = 1..9; PP = ^PR;\r\nBEGIN ";

inline TTypeDesc* TypeNamed(std::string_view name)
{
    if (name == "INTEGER")
        return Work.IntegerType;
    if (name == "BYTE")
        return Work.ByteType;
    if (name == "POINTER")
        return Work.PointerType;
    if (name == "BOOLEAN")
        return Work.BooleanType;
    if (name == "CHAR")
        return Work.CharType;
    if (name == "REAL")
        return Work.RealType;
    if (name == "STRING")
        return Work.StringType;
    if (name == "REGISTERS")
        return Work.RegistersType;
    if (name == "CHDEVP")
        return Work.ChdevpType;
    TSymbol* symbol = LookupScopeLevels(KindsTypeName, name);
    return symbol ? symbol->SymType : nullptr;
}

inline TSymbol* Declare(std::string_view name, TSymbolKind kind, std::string_view type, int level, int offset)
{
    TSymbol* symbol = kind == skParameter ? DeclareTestParameter(name, 7) : DeclareTestSymbol(name, kind, 7);
    symbol->SymType = type.empty() ? nullptr : TypeNamed(type);
    symbol->Level = level;
    symbol->Offset = offset;
    return symbol;
}

// The names the snippets use; the routine being compiled is of level 3.
inline void DeclareNames()
{
    Declare("I", skVariable, "INTEGER", 3, -2);
    Declare("BV", skVariable, "BYTE", 3, -3);
    Declare("C", skVariable, "CHAR", 3, -4);
    Declare("X", skVariable, "INTEGER", 2, -6);
    Declare("G", skVariable, "INTEGER", 1, -10);
    Declare("RA1", skVariable, "RA", 3, -60);
    Declare("M1", skVariable, "M", 3, -100);
    Declare("P", skVariable, "PR", 3, -104);
    Declare("PP1", skVariable, "PP", 3, -108);
    Declare("UP", skVariable, "POINTER", 3, -112);
    Declare("S", skVariable, "S10", 3, -124);
    Declare("B1", skVariable, "BA", 3, -330);
    Declare("CA1", skVariable, "CA", 3, -340);
    Declare("SI", skVariable, "SUB", 3, -342);
    Declare("RG", skVariable, "REGISTERS", 3, -370);
    Declare("DV", skVariable, "CHDEVP", 3, -378);
    Declare("DVP", skParameter, "CHDEVP", 3, 18)->SubCode = 1;
    Declare("VP", skParameter, "INTEGER", 3, 8)->SubCode = 1;
    Declare("OUTER", skParameter, "INTEGER", 2, 12)->SubCode = 1;
    Declare("VALP", skParameter, "R", 3, 14);
    Declare("TC", skTypedConst, "M", 1, 0);
    Declare("TB", skTypedConst, "BA", 1, 0);
    Declare("TYPEDCONSTANTWITHLONGNM", skTypedConst, "BA", 2, 0);
    Declare("IORESULT", skNamedVar, "INTEGER", 1, 0);
    Declare("DATE", skNamedVar, "INTEGER", -1, 0);
    Declare("UV", skNamedVar, "INTEGER", 2, 0);
    Declare("CON", skDevice, "INTEGER", 0, 0);
    Declare("WF", skField, "BYTE", 6, 1)->WithBase = "#r4";
    Declare("EF", skField, "BYTE", 6, 1);
    Declare("FB", skFunction, "BOOLEAN", 3, 0);
    Declare("FC", skFunction, "CHAR", 3, 0);
    Declare("FI", skFunction, "INTEGER", 2, 0);
    TSymbol* fs = Declare("FS", skFunction, "S10", 3, 0);
    NewSymbol(fs->Params);
    fs->Params->Kind = skParameter;
    fs->Params->SymType = Work.IntegerType;
    Declare("FN", skFunction, "", 3, 0);
}

// Reads the TYPE section and declares the names; the designator text is
// then the current token.  The compile error of the set-up, 0 for none.
inline int OpenDesignatorNames(SourceSession& session)
{
    const int error = session.Run([] {
        NextToken();
        ParseTypeSection();
        NextToken();
    });
    DeclareNames();
    return error;
}
