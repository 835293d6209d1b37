// Loads, stores, addressing modes, data-segment prefixes, bit operations, EA and the stack.
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace u8sim::test {
namespace {

// The last six bits of a short displacement word are signed, so 0x3F means -1 and 0x20 means -32.
// In the ER12 load 0xB020 the address is 0xD040 - 0x20 = 0xD020. The 16-bit displacement 0xFFFF
// shows the sum kept to 16 bits: 0xD001 + 0xFFFF = 0x1D000, which lands on 0xD000. Word accesses
// drop address bit 0, so a store at 0xD003 changes the word at 0xD002.
TEST(MemoryAccess, AddressingModes) {
    // A row holds a name, the code words, the state before and the state expected after. Starting
    // values are often the opposite of the result, such as PSW=40 before a load that must clear Z,
    // so that an instruction with no effect fails.
    RunTable({
        {"L R0,[ER2] sets S", {0x9020}, "ER2=D000 B[D000]=80 PSW=40", "R0=80 F:S1Z0"},
        {"ST R1,Dadr", {0x9111, 0xD010}, "R1=5A", "B[D010]=5A"},
        {"L ER2,Dadr", {0x9212, 0xD000}, "W[D000]=1234", "ER2=1234"},
        {"L ER0 at an odd address reads the even word", {0x9012, 0xD001}, "W[D000]=1234", "ER0=1234"},
        {"ST ER2 at an odd address writes the even word", {0x9213, 0xD003}, "ER2=BEEF", "W[D002]=BEEF"},
        {"L ER0,2[FP]", {0xB042}, "ER14=D000 W[D002]=BEEF PSW=00", "ER0=BEEF F:S1Z0"},
        {"L ER0,-32[BP]", {0xB020}, "ER12=D040 W[D020]=0000 ER0=FFFF", "ER0=0000 F:Z1"},
        {"ST ER4,-2[FP]", {0xB4FE}, "ER14=D010 ER4=1357", "W[D00E]=1357"},
        {"L R0,-1[BP]", {0xD03F}, "ER12=D010 B[D00F]=7F", "R0=7F F:S0"},
        {"ST R1,31[FP]", {0xD1DF}, "ER14=D000 R1=AA", "B[D01F]=AA"},
        {"ST R2,0[BP]", {0xD280}, "ER12=D100 R2=21", "B[D100]=21"},
        {"ST ER0,0x1234[ER2] wraps the sum", {0xA029, 0x1234}, "ER0=CAFE ER2=BDCC", "W[D000]=CAFE"},
        {"L ER6,Disp16[ER8]", {0xA688, 0x0010}, "ER8=D000 W[D010]=0102", "ER6=0102"},
        {"L R3,0x10[ER4]", {0x9348, 0x0010}, "ER4=D000 B[D010]=33", "R3=33"},
        {"ST R3,Disp16[ER4]", {0x9349, 0xFFFF}, "ER4=D001 R3=44", "B[D000]=44"},
        {"ST ER0,[ER2]", {0x9023}, "ER0=A55A ER2=D020", "W[D020]=A55A"},
        {"stores leave the flags", {0x9111, 0xD010}, "R1=00 PSW=A5", "PSW=A5"},
    });
}

// The [EA+] forms advance EA by the operand size: 1, 2, 4 or 8. Alignment affects the access but
// not the register: from EA=D001 the word comes from 0xD000, yet EA ends at D003. Multi-word
// operands lie in memory with the lowest word first. INC and DEC on [EA] leave C as it was, which
// is why one INC row starts with C set and another with it clear.
TEST(MemoryAccess, EaForms) {
    RunTable({
        {"L R0,[EA+] steps by 1", {0x9050}, "EA=D000 B[D000]=11", "R0=11 EA=D001"},
        {"ST R0,[EA+]", {0x9051}, "EA=D005 R0=22", "B[D005]=22 EA=D006"},
        {"L ER0,[EA+] from an odd EA", {0x9052}, "EA=D001 W[D000]=1234", "ER0=1234 EA=D003"},
        {"L XR0,[EA+]", {0x9054}, "EA=D000 W[D000]=2211 W[D002]=4433", "XR0=44332211 EA=D004"},
        {"ST XR4,[EA]", {0x9435}, "EA=D008 XR4=DDCCBBAA", "W[D008]=BBAA W[D00A]=DDCC EA=D008"},
        {"ST QR8,[EA]", {0x9837}, "EA=D010 QR8=8877665544332211", "W[D010]=2211 W[D016]=8877"},
        {"L QR0,[EA+]",
         {0x9056},
         "EA=D010 W[D010]=2211 W[D012]=4433 W[D014]=6655 W[D016]=8877",
         "QR0=8877665544332211 EA=D018 F:Z0S1"},
        {"L XR8,[EA] zero", {0x9834}, "EA=D020 XR8=FFFFFFFF", "XR8=00000000 F:Z1"},
        {"LEA [ER2]", {0xF02A}, "ER2=1234", "EA=1234"},
        {"LEA Disp16[ER2]", {0xF02B, 0x1234}, "ER2=0001", "EA=1235"},
        {"LEA Dadr", {0xF00C, 0x8E00}, "", "EA=8E00"},
        {"INC [EA]", {0xFE2F}, "EA=D000 B[D000]=7F PSW=80", "B[D000]=80 F:C1Z0S1V1H1 EA=D000"},
        {"INC [EA] to zero keeps C", {0xFE2F}, "EA=D000 B[D000]=FF PSW=00", "B[D000]=00 F:C0Z1S0V0H1"},
        {"DEC [EA]", {0xFE3F}, "EA=D000 B[D000]=01 PSW=00", "B[D000]=00 F:Z1V0H0"},
        {"DEC [EA] from 0x80", {0xFE3F}, "EA=D000 B[D000]=80 PSW=00", "B[D000]=7F F:V1H1S0"},
    });
}

// A prefix puts its segment into DSR and applies it to the next instruction, so segment 4 with
// offset 0x0010 gives 0x40010. DSR keeps the value afterwards, but an access without a prefix goes
// back to segment 0; the row with two loads checks this by storing different bytes at 0x4D000 and
// 0xD000. With two prefixes in a row, FE9F picks up the DSR that E305 has just set. Pushes stay in
// segment 0 whatever the prefix says.
TEST(MemoryAccess, SegmentPrefixes) {
    RunTable({
        {"imm8 prefix", {0xE304, 0x9020}, "ER2=0010 B[40010]=77", "R0=77 DSR=04"},
        {"imm8 prefix on a store with Dadr", {0xE304, 0x9011, 0x8E00}, "R0=42", "B[48E00]=42"},
        {"register prefix", {0x903F, 0x9160}, "R3=05 ER6=0020 B[50020]=99", "R1=99 DSR=05"},
        {"DSR prefix uses the current DSR", {0xFE9F, 0x9030}, "DSR=04 EA=0030 B[40030]=12", "R0=12"},
        {"only the prefixed instruction uses the segment",
         {0xE304, 0x9020, 0x9120},
         "ER2=D000 B[4D000]=01 B[D000]=02",
         "R0=01 R1=02 DSR=04"},
        {"a prefix is the DSR byte at 0xF000", {0xE306, 0xFE8F}, "", "B[F000]=06"},
        {"a store to 0xF000 sets DSR", {0x9011, 0xF000}, "R0=03", "DSR=03"},
        {"prefixed word store", {0xE304, 0x9033}, "EA=1000 ER0=4321", "W[41000]=4321"},
        {"prefixed Disp6[FP] load", {0xE304, 0xD040}, "ER14=2000 B[42000]=5E", "R0=5E"},
        {"prefixed bit test", {0xE304, 0xA0D1, 0x8000}, "B[48000]=20", "F:Z0 B[48000]=20"},
        {"prefixed INC [EA]", {0xE304, 0xFE2F}, "EA=0100 B[40100]=09", "B[40100]=0A"},
        {"prefix before a prefix", {0xE305, 0xFE9F, 0x9020}, "ER2=0000 B[50000]=66", "R0=66 DSR=05"},
        {"the stack ignores the prefix", {0xE304, 0xF05E}, "SP=E000 ER0=ABCD", "W[DFFE]=ABCD"},
    });
}

// Z reports the bit as it was before the change, inverted: setting a clear bit gives Z=1, and
// clearing a set bit gives Z=0. The row that sets and then tests the same bit ends with Z=0,
// because the test sees the new value.
TEST(MemoryAccess, BitOperations) {
    RunTable({
        {"SB R0.3 reports the old bit", {0xA030}, "R0=00 PSW=00", "R0=08 F:Z1"},
        {"SB then TB", {0xA030, 0xA031}, "R0=00 PSW=00", "R0=08 F:Z0"},
        {"RB R3.4", {0xA342}, "R3=FF PSW=40", "R3=EF F:Z0"},
        {"SB R0.7", {0xA070}, "R0=00", "R0=80 F:Z1"},
        {"TB leaves the register", {0xA341}, "R3=00 PSW=00", "R3=00 PSW=40"},
        {"SB Dadr.1", {0xA090, 0xD000}, "B[D000]=00 PSW=00", "B[D000]=02 F:Z1"},
        {"RB Dadr.1", {0xA092, 0xD000}, "B[D000]=FF PSW=00", "B[D000]=FD F:Z0"},
        {"TB Dadr.5", {0xA0D1, 0xD001}, "B[D001]=00 PSW=00", "B[D001]=00 F:Z1"},
    });
}

// The stack grows downwards in two-byte slots. A byte push still moves SP by 2 and leaves the
// upper half of its slot untouched. In the large model a return address takes two slots, offset
// below segment. The push of four items uses six slots, so SP goes from E000 to DFF4, with EA
// lowest. ELR and EPSW are chosen by the level in PSW, and at level 0 a push of ELR stores LR. POP
// PC clears bit 0, so 2001 becomes 2000.
TEST(MemoryAccess, Stack) {
    RunTable({
        {"PUSH ER4", {0xF45E}, "SP=E000 ER4=1234", "SP=DFFE W[DFFE]=1234"},
        {"PUSH R3 fills half a slot", {0xF34E}, "SP=E000 R3=AB B[DFFF]=5A", "SP=DFFE B[DFFE]=AB B[DFFF]=5A"},
        {"POP R3", {0xF30E}, "SP=DFFE B[DFFE]=AB", "SP=E000 R3=AB"},
        {"POP XR8", {0xF82E}, "SP=DFFC W[DFFC]=2211 W[DFFE]=4433", "XR8=44332211 SP=E000"},
        {"PUSH QR0", {0xF07E}, "SP=E000 QR0=8877665544332211", "SP=DFF8 W[DFF8]=2211 W[DFFE]=8877"},
        {"POP leaves the flags", {0xF01E}, "SP=DFFE W[DFFE]=0000 PSW=00", "ER0=0000 PSW=00"},
        {"PUSH EA / POP EA", {0xF1CE, 0xE000, 0xF18E}, "SP=E000 EA=1357", "SP=E000 EA=1357 W[DFFE]=1357"},
        {"PUSH LR, large model", {0xF8CE}, "SP=E000 LR=5678 LCSR=02", "SP=DFFC W[DFFC]=5678 B[DFFE]=02"},
        {"POP LR, large model", {0xF88E}, "SP=DFFC W[DFFC]=5678 B[DFFE]=03", "SP=E000 LR=5678 LCSR=03"},
        {"POP PC, large model", {0xF28E}, "SP=DFFC W[DFFC]=2001 B[DFFE]=01", "PC=2000 CSR=01 SP=E000", 1},
        {"PUSH ELR,EPSW,LR,EA at level 1",
         {0xFFCE},
         "SP=E000 PSW=01 ELR1=1111 ECSR1=02 EPSW1=88 LR=2222 LCSR=03 EA=3333",
         "SP=DFF4 W[DFF4]=3333 W[DFF6]=2222 B[DFF8]=03 B[DFFA]=88 W[DFFC]=1111 B[DFFE]=02"},
        {"POP EA,LR,PSW,PC",
         {0xFF8E},
         "SP=DFF4 W[DFF4]=3333 W[DFF6]=2222 B[DFF8]=03 B[DFFA]=88 W[DFFC]=1110 B[DFFE]=02",
         "SP=E000 EA=3333 LR=2222 LCSR=03 PSW=88 PC=1110 CSR=02",
         1},
        {"PUSH ELR at level 0 pushes LR",
         {0xF2CE},
         "SP=E000 PSW=00 LR=4444 LCSR=01",
         "SP=DFFC W[DFFC]=4444 B[DFFE]=01"},
        {"PUSH EPSW at level 2", {0xF4CE}, "SP=E000 PSW=02 EPSW2=C3", "SP=DFFE B[DFFE]=C3"},
    });
}

// In the small model a return address takes one slot and no segment is stored, so the two pushes
// take SP from E000 to DFFC. The large model would need eight bytes for them.
TEST(MemoryAccess, SmallModelStackSlots) {
    Core core;
    core.SetMemoryModel(MemoryModel::kSmall);
    SetVectors(core, 0xE000, kCodeBase);
    // PUSH LR, PUSH ELR (level 0), POP PC
    LoadWords(core, kCodeBase, {0xF8CE, 0xF2CE, 0xF28E});
    // LCSR is nonzero so that a segment wrongly pushed or restored would show up in the stack
    // words or in CSR.
    ApplyState(core, "LR=2000 LCSR=03");
    // Stopping after the two pushes lets both slots be checked before POP PC takes the lower one
    // back.
    core.Run(2);
    EXPECT_EQ(CheckState(core, "SP=DFFC W[DFFE]=2000 W[DFFC]=2000"), "");
    core.Run(1);
    EXPECT_EQ(CheckState(core, "SP=DFFE PC=2000 CSR=00"), "");
}

}  // namespace
}  // namespace u8sim::test
